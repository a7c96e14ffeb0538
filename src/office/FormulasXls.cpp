#include "FormulasXls.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace quintara {

namespace {

constexpr quint32 kFimCadeia = 0xFFFFFFFE;
constexpr quint32 kSetorLivre = 0xFFFFFFFF;
// An .xls of index values or a statement is small; anything near this is not one we read whole into memory.
constexpr qint64 kTamanhoMaximo = 256LL * 1024 * 1024;

quint16 u16(const QByteArray& b, qint64 p) { return qFromLittleEndian<quint16>(b.constData() + p); }
quint32 u32(const QByteArray& b, qint64 p) { return qFromLittleEndian<quint32>(b.constData() + p); }

// The compound file (a small file system of sectors) that holds the workbook stream.
class ArquivoComposto {
public:
    explicit ArquivoComposto(const QByteArray& b) : m_b(b) {}

    bool abre()
    {
        if (m_b.size() < 512 || !m_b.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            return false;
        const quint16 deslocSetor = u16(m_b, 0x1E);
        const quint16 deslocMini = u16(m_b, 0x20);
        if ((deslocSetor != 9 && deslocSetor != 12) || deslocMini != 6)
            return false;
        m_setor = 1 << deslocSetor;
        m_mini = 1 << deslocMini;
        m_corteMini = u32(m_b, 0x38);
        const quint32 setoresFat = u32(m_b, 0x2C);
        const quint32 primeiroDir = u32(m_b, 0x30);
        const quint32 primeiroMiniFat = u32(m_b, 0x3C);
        quint32 difat = u32(m_b, 0x44);
        const quint32 setoresDifat = u32(m_b, 0x48);

        // A FAT cannot have more sectors than the file: a header that says so would grow the lists below without end.
        if (setoresFat > quint32(m_b.size() / m_setor))
            return false;
        // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
        QVector<quint32> setoresDaFat;
        for (int i = 0; i < 109 && quint32(setoresDaFat.size()) < setoresFat; ++i)
            setoresDaFat.append(u32(m_b, 0x4C + 4 * i));
        const int porSetor = m_setor / 4;
        for (quint32 n = 0; n < setoresDifat && quint32(setoresDaFat.size()) < setoresFat; ++n) {
            if (!dentro(difat, m_setor))
                return false;
            const qint64 p = posicao(difat);
            for (int i = 0; i < porSetor - 1 && quint32(setoresDaFat.size()) < setoresFat; ++i)
                setoresDaFat.append(u32(m_b, p + 4 * i));
            difat = u32(m_b, p + 4 * (porSetor - 1));
        }
        if (quint32(setoresDaFat.size()) != setoresFat)
            return false;
        for (quint32 s : setoresDaFat) {
            if (!dentro(s, m_setor))
                return false;
            const qint64 p = posicao(s);
            for (int i = 0; i < porSetor; ++i)
                m_fat.append(u32(m_b, p + 4 * i));
        }

        if (!cadeia(primeiroDir, m_fat, -1, false, &m_diretorio) || m_diretorio.size() < 128)
            return false;
        // The root entry's stream is the mini stream, where the small streams live.
        const quint64 tamanhoRaiz = u32(m_diretorio, 0x78);
        if (!cadeia(u32(m_diretorio, 0x74), m_fat, qint64(tamanhoRaiz), false, &m_miniStream))
            return false;
        QByteArray miniFat;
        if (primeiroMiniFat != kFimCadeia && primeiroMiniFat != kSetorLivre &&
            !cadeia(primeiroMiniFat, m_fat, -1, false, &miniFat))
            return false;
        for (qint64 p = 0; p + 4 <= miniFat.size(); p += 4)
            m_miniFat.append(u32(miniFat, p));
        return true;
    }

    // The stream of the first directory entry with one of the names (case aside).
    bool fluxo(const QStringList& nomes, QByteArray* dados) const
    {
        for (qint64 e = 0; e + 128 <= m_diretorio.size(); e += 128) {
            const quint8 tipo = quint8(m_diretorio[e + 0x42]);
            if (tipo != 2)
                continue;
            const int bytesNome = qMin<int>(u16(m_diretorio, e + 0x40), 64);
            if (bytesNome < 2)
                continue;
            const QString nome = QString::fromUtf16(reinterpret_cast<const char16_t*>(m_diretorio.constData() + e),
                                                    bytesNome / 2 - 1);
            bool procurado = false;
            for (const QString& n : nomes)
                procurado = procurado || nome.compare(n, Qt::CaseInsensitive) == 0;
            if (!procurado)
                continue;
            const quint32 inicio = u32(m_diretorio, e + 0x74);
            const qint64 tamanho = u32(m_diretorio, e + 0x78);
            if (tamanho < qint64(m_corteMini))
                return cadeia(inicio, m_miniFat, tamanho, true, dados);
            return cadeia(inicio, m_fat, tamanho, false, dados);
        }
        return false;
    }

private:
    qint64 posicao(quint32 setor) const { return (qint64(setor) + 1) * m_setor; }
    bool dentro(quint32 setor, int tamanho) const
    {
        return setor < kFimCadeia - 3 && posicao(setor) + tamanho <= m_b.size();
    }

    // Follows a chain of sectors (or of mini sectors in the mini stream) and joins them; `tamanho` < 0 takes the
    // whole chain. A chain that loops or leaves the file is an error.
    bool cadeia(quint32 inicio, const QVector<quint32>& tabela, qint64 tamanho, bool mini, QByteArray* saida) const
    {
        saida->clear();
        const int passo = mini ? m_mini : m_setor;
        const qint64 limite = mini ? m_miniStream.size() / passo : m_b.size() / passo;
        qint64 passos = 0;
        for (quint32 s = inicio; s != kFimCadeia; s = tabela[int(s)]) {
            if (tamanho >= 0 && saida->size() >= tamanho)
                break;
            if (s >= quint32(tabela.size()) || ++passos > limite)
                return false;
            if (mini) {
                const qint64 p = qint64(s) * passo;
                if (p + passo > m_miniStream.size())
                    return false;
                saida->append(m_miniStream.constData() + p, passo);
            } else {
                if (!dentro(s, passo))
                    return false;
                saida->append(m_b.constData() + posicao(s), passo);
            }
        }
        if (tamanho >= 0) {
            if (saida->size() < tamanho)
                return false;
            saida->truncate(tamanho);
        }
        return true;
    }

    const QByteArray& m_b;
    int m_setor = 512;
    int m_mini = 64;
    quint32 m_corteMini = 4096;
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    QByteArray m_diretorio;
    QByteArray m_miniStream;
};

QString codigoErro(quint8 c)
{
    switch (c) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERRO");
    }
}

// A BIFF8 string: the option byte at `opcoes` (bit 0: 16-bit characters, else one byte each), then the characters,
// of which no more than `disponivel` bytes are read.
QString textoBiff8(const QByteArray& livro, qint64 opcoes, int caracteres, int disponivel)
{
    const char* dados = livro.constData() + opcoes + 1;
    if (quint8(livro[opcoes]) & 0x01)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(dados), qMin(caracteres, disponivel / 2));
    return QString::fromLatin1(dados, qMin(caracteres, disponivel));
}

// The text of a STRING record (the result of the formula before it).
QString textoDoRegistro(const QByteArray& livro, qint64 p, int tamanho, bool biff8)
{
    if (tamanho < 2)
        return {};
    const int caracteres = u16(livro, p);
    if (!biff8)
        return QString::fromLatin1(livro.constData() + p + 2, qMin(caracteres, tamanho - 2));
    if (tamanho < 3)
        return {};
    return textoBiff8(livro, p + 2, caracteres, tamanho - 3);
}

} // namespace

// Does a number format show a date? Built-in formats by number; custom ones by their day, month or year codes
// outside quotes, brackets and escapes (a lone "m" next to hours or seconds is minutes).
bool formatoDeData(int id, const QString& codigo)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    if (codigo.isEmpty())
        return false;
    QString limpo;
    bool aspas = false, colchete = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar ch = codigo[i];
        if (aspas) {
            aspas = ch != u'"';
            continue;
        }
        if (colchete) {
            colchete = ch != u']';
            continue;
        }
        if (ch == u'"')
            aspas = true;
        else if (ch == u'[')
            colchete = true;
        else if (ch == u'\\' || ch == u'_' || ch == u'*')
            ++i;
        else if (ch == u';')
            break;   // the first section decides
        else
            limpo.append(ch.toLower());
    }
    if (limpo.contains(u'd') || limpo.contains(u'y'))
        return true;
    return limpo.contains(u'm') && !limpo.contains(u'h') && !limpo.contains(u's');
}

std::optional<FormulasXls> leFormulasXls(const QString& arquivo, QString* erro)
{
    auto falha = [&](const QString& motivo) -> std::optional<FormulasXls> {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    };
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("o arquivo não pode ser lido"));
    if (f.size() > kTamanhoMaximo)
        return falha(QStringLiteral("o arquivo passa de %1 MB").arg(kTamanhoMaximo >> 20));
    const QByteArray bytes = f.readAll();
    ArquivoComposto composto(bytes);
    QByteArray livro;
    if (!composto.abre() || !composto.fluxo({QStringLiteral("Workbook"), QStringLiteral("Book")}, &livro))
        return falha(QStringLiteral("a pasta de trabalho não pode ser localizada no arquivo"));

    // The workbook globals: the version, where each sheet's records start, and the number format of each cell
    // style (so a formula that gives a date is read as one).
    bool biff8 = false;
    QVector<quint32> inicios;
    QHash<int, QString> formatos;
    QVector<int> formatoDoEstilo;
    QStringList nomesFolhas;
    qint64 p = 0;
    bool primeiro = true;
    while (p + 4 <= livro.size()) {
        const quint16 id = u16(livro, p);
        const quint16 tamanho = u16(livro, p + 2);
        const qint64 dados = p + 4;
        if (dados + tamanho > livro.size())
            return falha(QStringLiteral("registro incompleto na pasta de trabalho"));
        if (primeiro) {
            if (id != 0x0809 || tamanho < 2)
                return falha(QStringLiteral("a pasta de trabalho não começa como uma do Excel"));
            biff8 = u16(livro, dados) == 0x0600;
            primeiro = false;
        } else if (id == 0x0085 && tamanho >= 8) {
            inicios.append(u32(livro, dados));
            const int caracteres = quint8(livro[dados + 6]);
            QString nome;
            if (biff8) {
                nome = textoBiff8(livro, dados + 7, caracteres, tamanho - 8);
            } else {
                nome = QString::fromLatin1(livro.constData() + dados + 7, qMin(caracteres, tamanho - 7));
            }
            nomesFolhas.append(nome);
        } else if (id == 0x00E0 && tamanho >= 4) {
            formatoDoEstilo.append(u16(livro, dados + 2));
        } else if (id == 0x041E && tamanho >= 3) {
            const int numero = u16(livro, dados);
            QString codigo;
            if (biff8 && tamanho >= 5) {
                codigo = textoBiff8(livro, dados + 4, u16(livro, dados + 2), tamanho - 5);
            } else if (!biff8) {
                codigo = QString::fromLatin1(livro.constData() + dados + 3, qMin<int>(quint8(livro[dados + 2]), tamanho - 3));
            }
            formatos.insert(numero, codigo);
        } else if (id == 0x000A) {
            break;
        }
        p = dados + tamanho;
    }

    FormulasXls r;
    r.nomes = nomesFolhas;
    for (quint32 inicio : inicios) {
        QHash<quint32, ResultadoFormulaXls> celulas;
        qint64 q = inicio;
        int nivel = 0;
        quint32 aguardaTexto = 0;
        bool temAguardado = false;
        while (q + 4 <= livro.size()) {
            const quint16 id = u16(livro, q);
            const quint16 tamanho = u16(livro, q + 2);
            const qint64 dados = q + 4;
            if (dados + tamanho > livro.size())
                return falha(QStringLiteral("registro incompleto na pasta de trabalho"));
            q = dados + tamanho;
            if (id == 0x0809) {
                ++nivel;
                continue;
            }
            if (id == 0x000A) {
                if (--nivel <= 0)
                    break;
                continue;
            }
            if (nivel != 1)
                continue;   // a chart embedded in the sheet
            if (id == 0x0006 && tamanho >= 20) {
                const int linha = u16(livro, dados);
                const int coluna = u16(livro, dados + 2);
                const qint64 res = dados + 6;
                ResultadoFormulaXls f;
                temAguardado = false;
                if (u16(livro, res + 6) == 0xFFFF) {
                    switch (quint8(livro[res])) {
                    case 0:   // the text follows in a STRING record
                        f.tipo = ResultadoFormulaXls::Tipo::Texto;
                        aguardaTexto = FormulasXls::chave(linha, coluna);
                        temAguardado = true;
                        break;
                    case 1:
                        f.tipo = ResultadoFormulaXls::Tipo::Logico;
                        f.numero = quint8(livro[res + 2]) ? 1 : 0;
                        break;
                    case 2:
                        f.tipo = ResultadoFormulaXls::Tipo::Erro;
                        f.texto = codigoErro(quint8(livro[res + 2]));
                        break;
                    default:
                        // An empty text: also what programs that write formulas without computing them store.
                        f.tipo = ResultadoFormulaXls::Tipo::SemResultado;
                        break;
                    }
                } else {
                    double v = 0;
                    std::memcpy(&v, livro.constData() + res, sizeof v);
                    f.tipo = ResultadoFormulaXls::Tipo::Numero;
                    f.numero = qFromLittleEndian(v);
                    const int estilo = u16(livro, dados + 4);
                    if (estilo < formatoDoEstilo.size()) {
                        const int formato = formatoDoEstilo[estilo];
                        f.formatoData = formatoDeData(formato, formatos.value(formato));
                    }
                }
                celulas.insert(FormulasXls::chave(linha, coluna), f);
            } else if (id == 0x0207 && temAguardado) {
                celulas[aguardaTexto].texto = textoDoRegistro(livro, dados, tamanho, biff8);
                temAguardado = false;
            }
        }
        r.folhas.append(celulas);
    }
    return r;
}

} // namespace quintara
