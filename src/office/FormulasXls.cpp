#include "FormulasXls.h"

#include <QBitArray>
#include <QFile>
#include <QIODevice>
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

// The compound file (a small file system of sectors) that holds the workbook stream, read from the file as it is
// needed: the header, the sector tables and the directory, then only the sectors of the streams asked for.
class ArquivoComposto {
public:
    struct Fluxo {
        quint32 inicio = kFimCadeia;
        qint64 tamanho = 0;
        bool mini = false;   // in the mini stream (a stream smaller than the cutoff)
    };

    explicit ArquivoComposto(QIODevice& arquivo) : m_arquivo(arquivo), m_tamanhoArquivo(arquivo.size()) {}

    bool abre()
    {
        QByteArray cabecalho;
        if (!le(0, 512, &cabecalho) || !cabecalho.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            return false;
        const quint16 deslocSetor = u16(cabecalho, 0x1E);
        const quint16 deslocMini = u16(cabecalho, 0x20);
        if ((deslocSetor != 9 && deslocSetor != 12) || deslocMini != 6)
            return false;
        m_setor = 1 << deslocSetor;
        m_mini = 1 << deslocMini;
        m_corteMini = u32(cabecalho, 0x38);
        const quint32 setoresFat = u32(cabecalho, 0x2C);
        const quint32 primeiroDir = u32(cabecalho, 0x30);
        const quint32 primeiroMiniFat = u32(cabecalho, 0x3C);
        quint32 difat = u32(cabecalho, 0x44);
        const quint32 setoresDifat = u32(cabecalho, 0x48);

        // A FAT cannot have more sectors than the file: a header that says so would grow the lists below without end.
        if (setoresFat > quint32(m_tamanhoArquivo / m_setor))
            return false;
        // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
        QVector<quint32> setoresDaFat;
        for (int i = 0; i < 109 && quint32(setoresDaFat.size()) < setoresFat; ++i)
            setoresDaFat.append(u32(cabecalho, 0x4C + 4 * i));
        const int porSetor = m_setor / 4;
        QByteArray setor;
        for (quint32 n = 0; n < setoresDifat && quint32(setoresDaFat.size()) < setoresFat; ++n) {
            if (!dentro(difat, m_setor) || !le(posicao(difat), m_setor, &setor))
                return false;
            for (int i = 0; i < porSetor - 1 && quint32(setoresDaFat.size()) < setoresFat; ++i)
                setoresDaFat.append(u32(setor, 4 * i));
            difat = u32(setor, 4 * (porSetor - 1));
        }
        if (quint32(setoresDaFat.size()) != setoresFat)
            return false;
        m_fat.reserve(qsizetype(setoresFat) * porSetor);
        for (quint32 s : setoresDaFat) {
            if (!dentro(s, m_setor) || !le(posicao(s), m_setor, &setor))
                return false;
            for (int i = 0; i < porSetor; ++i)
                m_fat.append(u32(setor, 4 * i));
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

    // The stream of the first directory entry with one of the names (case aside unless `caixa` says otherwise).
    std::optional<Fluxo> procura(const QStringList& nomes, Qt::CaseSensitivity caixa = Qt::CaseInsensitive) const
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
                procurado = procurado || nome.compare(n, caixa) == 0;
            if (!procurado)
                continue;
            Fluxo f;
            f.inicio = u32(m_diretorio, e + 0x74);
            f.tamanho = u32(m_diretorio, e + 0x78);
            f.mini = f.tamanho < qint64(m_corteMini);
            return f;
        }
        return std::nullopt;
    }

    bool fluxo(const QStringList& nomes, QByteArray* dados) const
    {
        const std::optional<Fluxo> f = procura(nomes);
        if (!f)
            return false;
        return cadeia(f->inicio, f->mini ? m_miniFat : m_fat, f->tamanho, f->mini, dados);
    }

    // The sectors of a stream kept in sectors of the file (not in the mini stream), as many as its size takes, each
    // one inside the file and none twice (a chain that comes back to a sector loops).
    bool setores(const Fluxo& f, QVector<quint32>* saida) const
    {
        if (f.mini || !setoresDaCadeia(f.inicio, m_fat, (f.tamanho + m_setor - 1) / m_setor,
                                       m_tamanhoArquivo / m_setor, saida))
            return false;
        if (qint64(saida->size()) * m_setor < f.tamanho)
            return false;
        QBitArray vistos(m_fat.size());
        for (quint32 s : *saida) {
            if (!dentro(s, m_setor) || vistos.testBit(qsizetype(s)))
                return false;
            vistos.setBit(qsizetype(s));
        }
        return true;
    }

    int tamanhoSetor() const { return m_setor; }
    qint64 posicao(quint32 setor) const { return (qint64(setor) + 1) * m_setor; }
    bool le(qint64 posicao, qint64 tamanho, QByteArray* dados) const
    {
        if (posicao < 0 || tamanho < 0 || posicao + tamanho > m_tamanhoArquivo || !m_arquivo.seek(posicao))
            return false;
        *dados = m_arquivo.read(tamanho);
        return dados->size() == tamanho;
    }

private:
    bool dentro(quint32 setor, int tamanho) const
    {
        return setor < kFimCadeia - 3 && posicao(setor) + tamanho <= m_tamanhoArquivo;
    }

    // The sectors of a chain in order, no more than `quantos` (all when < 0). A chain that loops (more steps than
    // `limite`) or leaves the table is an error.
    static bool setoresDaCadeia(quint32 inicio, const QVector<quint32>& tabela, qint64 quantos, qint64 limite,
                                QVector<quint32>* saida)
    {
        saida->clear();
        qint64 passos = 0;
        for (quint32 s = inicio; s != kFimCadeia; s = tabela[int(s)]) {
            if (quantos >= 0 && saida->size() >= quantos)
                break;
            if (s >= quint32(tabela.size()) || ++passos > limite)
                return false;
            saida->append(s);
        }
        return true;
    }

    // Follows a chain of sectors (or of mini sectors in the mini stream) and joins them; `tamanho` < 0 takes the
    // whole chain. A chain that loops or leaves the file is an error. Sectors that follow one another in the file
    // are read at once.
    bool cadeia(quint32 inicio, const QVector<quint32>& tabela, qint64 tamanho, bool mini, QByteArray* saida) const
    {
        saida->clear();
        const int passo = mini ? m_mini : m_setor;
        const qint64 limite = mini ? m_miniStream.size() / passo : m_tamanhoArquivo / passo;
        QVector<quint32> setores;
        if (!setoresDaCadeia(inicio, tabela, tamanho >= 0 ? (tamanho + passo - 1) / passo : -1, limite, &setores))
            return false;
        saida->reserve(qsizetype(setores.size()) * passo);
        QByteArray trecho;
        for (qsizetype i = 0; i < setores.size();) {
            const quint32 s = setores[i];
            if (mini) {
                const qint64 p = qint64(s) * passo;
                if (p + passo > m_miniStream.size())
                    return false;
                saida->append(m_miniStream.constData() + p, passo);
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < setores.size() && setores[j] == setores[j - 1] + 1)
                ++j;
            if (!dentro(s, passo) || !dentro(setores[j - 1], passo) || !le(posicao(s), qint64(j - i) * passo, &trecho))
                return false;
            saida->append(trecho);
            i = j;
        }
        if (tamanho >= 0) {
            if (saida->size() < tamanho)
                return false;
            saida->truncate(tamanho);
        }
        return true;
    }

    QIODevice& m_arquivo;
    const qint64 m_tamanhoArquivo;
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
    ArquivoComposto composto(f);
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


namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFolha = 0x0085;       // BOUNDSHEET: where a sheet's records start, its kind and name
constexpr quint16 kSenha = 0x002F;       // FILEPASS: the records that follow are encrypted
constexpr quint16 kDimensoes = 0x0200;
constexpr int kMaiorRegistro = 8224;     // the longest record BIFF8 writes
constexpr quint32 kSetorDaFat = 0xFFFFFFFD;
constexpr quint32 kSetorDaDifat = 0xFFFFFFFC;
constexpr quint32 kSemEntrada = 0xFFFFFFFF;

void poe16(QByteArray* b, qint64 p, quint16 v) { qToLittleEndian(v, b->data() + p); }
void poe32(QByteArray* b, qint64 p, quint32 v) { qToLittleEndian(v, b->data() + p); }
QByteArray registro(quint16 id, const QByteArray& dados)
{
    QByteArray r(4, '\0');
    poe16(&r, 0, id);
    poe16(&r, 2, quint16(dados.size()));
    return r + dados;
}

// A stream of the compound file read where it is asked, through its sectors, a window of it at a time: the records
// of a workbook are followed without holding the stream.
class LeitorFluxo {
public:
    LeitorFluxo(const ArquivoComposto& composto, QVector<quint32> setores, qint64 tamanho)
        : m_composto(composto), m_setores(std::move(setores)), m_tamanho(tamanho)
    {
    }
    qint64 tamanho() const { return m_tamanho; }

    // The `n` bytes at `p`, or nullptr past the end of the stream or where the file cannot be read.
    const char* dados(qint64 p, qint64 n)
    {
        if (p < 0 || n < 0 || p + n > m_tamanho)
            return nullptr;
        if (p < m_inicio || p + n > m_inicio + m_janela.size()) {
            const int setor = m_composto.tamanhoSetor();
            const qint64 primeiro = p / setor;
            const qint64 ultimo = qMin<qint64>((p + qMax<qint64>(n, kJanela) - 1) / setor, m_setores.size() - 1);
            m_janela.clear();
            m_inicio = primeiro * setor;
            QByteArray trecho;
            for (qint64 i = primeiro; i <= ultimo;) {
                qint64 j = i + 1;
                while (j <= ultimo && m_setores[j] == m_setores[j - 1] + 1)
                    ++j;
                if (!m_composto.le(m_composto.posicao(m_setores[i]), (j - i) * setor, &trecho)) {
                    m_janela.clear();
                    return nullptr;
                }
                m_janela.append(trecho);
                i = j;
            }
            if (p + n > m_inicio + m_janela.size())
                return nullptr;
        }
        return m_janela.constData() + (p - m_inicio);
    }

private:
    static constexpr qint64 kJanela = 256 * 1024;
    const ArquivoComposto& m_composto;
    const QVector<quint32> m_setores;
    const qint64 m_tamanho;
    QByteArray m_janela;
    qint64 m_inicio = 0;
};

// A record of the stream: its id, its length, and where its data start.
struct Registro {
    quint16 id = 0;
    int tamanho = 0;
    const char* dados = nullptr;
};

std::optional<Registro> registroEm(LeitorFluxo& livro, qint64 p)
{
    const char* cab = livro.dados(p, 4);
    if (!cab)
        return std::nullopt;
    Registro r;
    r.id = qFromLittleEndian<quint16>(cab);
    r.tamanho = qFromLittleEndian<quint16>(cab + 2);
    if (r.tamanho > kMaiorRegistro)
        return std::nullopt;
    // Asked with its header, so that both stay in the window together.
    const char* todo = livro.dados(p, 4 + r.tamanho);
    if (!todo)
        return std::nullopt;
    r.dados = todo + 4;
    return r;
}

// A BIFF8 BOF record (the version, then the kind of substream).
bool bofBiff8(const Registro& r) { return r.id == kBof && r.tamanho >= 8 && qFromLittleEndian<quint16>(r.dados) == 0x0600; }

// A compound file of 512-byte sectors holding the one stream `fluxo` under `nome`: the stream from sector 0, then
// the directory, the FAT and, for a stream past 7 MB, the DIFAT sectors that list the FAT's beyond the header's 109.
// No mini stream: the stream is padded to a whole number of 4.096-byte blocks, never under the cutoff.
QByteArray arquivoComposto(const QString& nome, QByteArray fluxo)
{
    fluxo.append(QByteArray(4096 - fluxo.size() % 4096, '\0'));
    const qint64 setoresFluxo = fluxo.size() / 512;
    qint64 setoresFat = 1, setoresDifat = 0;
    for (;;) {
        setoresDifat = setoresFat > 109 ? (setoresFat - 109 + 126) / 127 : 0;
        if (setoresFat * 128 >= setoresFluxo + 1 + setoresFat + setoresDifat)
            break;
        ++setoresFat;
    }
    const quint32 diretorio = quint32(setoresFluxo);
    const quint32 primeiraFat = diretorio + 1;
    const quint32 primeiraDifat = primeiraFat + quint32(setoresFat);

    QByteArray fat(int(setoresFat * 512), '\xFF');
    for (quint32 s = 0; s < quint32(setoresFluxo); ++s)
        poe32(&fat, 4 * s, s + 1 < quint32(setoresFluxo) ? s + 1 : kFimCadeia);
    poe32(&fat, 4 * diretorio, kFimCadeia);
    for (quint32 i = 0; i < quint32(setoresFat); ++i)
        poe32(&fat, 4 * (primeiraFat + i), kSetorDaFat);
    for (quint32 i = 0; i < quint32(setoresDifat); ++i)
        poe32(&fat, 4 * (primeiraDifat + i), kSetorDaDifat);

    QByteArray cab(512, '\0');
    cab.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    poe16(&cab, 0x18, 0x003E);
    poe16(&cab, 0x1A, 3);
    poe16(&cab, 0x1C, 0xFFFE);
    poe16(&cab, 0x1E, 9);
    poe16(&cab, 0x20, 6);
    poe32(&cab, 0x2C, quint32(setoresFat));
    poe32(&cab, 0x30, diretorio);
    poe32(&cab, 0x38, 4096);
    poe32(&cab, 0x3C, kFimCadeia);
    poe32(&cab, 0x44, setoresDifat ? primeiraDifat : kFimCadeia);
    poe32(&cab, 0x48, quint32(setoresDifat));
    for (int i = 0; i < 109; ++i)
        poe32(&cab, 0x4C + 4 * i, i < setoresFat ? primeiraFat + quint32(i) : kSemEntrada);
    QByteArray difat(int(setoresDifat * 512), '\xFF');
    for (qint64 i = 109; i < setoresFat; ++i) {
        const qint64 k = i - 109;
        poe32(&difat, (k / 127) * 512 + (k % 127) * 4, primeiraFat + quint32(i));
    }
    for (qint64 d = 0; d < setoresDifat; ++d)
        poe32(&difat, d * 512 + 127 * 4, d + 1 < setoresDifat ? primeiraDifat + quint32(d) + 1 : kFimCadeia);

    auto entrada = [](const QString& n, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho) {
        QByteArray e(128, '\0');
        for (int i = 0; i < n.size(); ++i)
            poe16(&e, 2 * i, n[i].unicode());
        poe16(&e, 0x40, quint16(n.isEmpty() ? 0 : 2 * (n.size() + 1)));
        e[0x42] = char(tipo);
        e[0x43] = 1;   // black
        poe32(&e, 0x44, kSemEntrada);
        poe32(&e, 0x48, kSemEntrada);
        poe32(&e, 0x4C, filho);
        poe32(&e, 0x74, inicio);
        poe32(&e, 0x78, tamanho);
        return e;
    };
    const QByteArray dir = entrada(QStringLiteral("Root Entry"), 5, 1, kFimCadeia, 0) +
                           entrada(nome, 2, kSemEntrada, 0, quint32(fluxo.size())) +
                           entrada({}, 0, kSemEntrada, 0, 0) + entrada({}, 0, kSemEntrada, 0, 0);
    return cab + fluxo + dir + fat + difat;
}

} // namespace

bool reduzPastaXls(const QString& arquivo, int folha, QIODevice* saida)
{
    QFile f(arquivo);
    if (folha < 0 || !f.open(QIODevice::ReadOnly))
        return false;
    ArquivoComposto composto(f);
    if (!composto.abre())
        return false;
    // The stream the library reads: its name spelled as the library looks for it.
    static const QStringList kNomes{QStringLiteral("Workbook"), QStringLiteral("Book")};
    const std::optional<ArquivoComposto::Fluxo> fluxo = composto.procura(kNomes, Qt::CaseSensitive);
    QVector<quint32> setores;
    if (!fluxo || fluxo->tamanho < ReducaoXlsMinima || !composto.setores(*fluxo, &setores))
        return false;
    LeitorFluxo livro(composto, std::move(setores), fluxo->tamanho);

    // The workbook globals, as they are but for where each sheet starts.
    QByteArray globais;
    QVector<qint64> posicaoDoInicio;   // per sheet, where in the globals its start is written
    QVector<quint32> inicios;
    for (qint64 p = 0;;) {
        const std::optional<Registro> r = registroEm(livro, p);
        if (!r)
            return false;
        if (p == 0 ? !bofBiff8(*r) || qFromLittleEndian<quint16>(r->dados + 2) != 0x0005
                   : r->id == kBof || r->id == kSenha)
            return false;
        if (r->id == kFolha) {
            if (r->tamanho < 8)
                return false;
            posicaoDoInicio.append(p + 4);
            inicios.append(qFromLittleEndian<quint32>(r->dados));
        }
        globais.append(r->dados - 4, 4 + r->tamanho);
        p += 4 + r->tamanho;
        if (r->id == kEof)
            break;
    }
    if (folha >= inicios.size())
        return false;

    // What the reduction must save for it to be worth a copy: a workbook this small is read as it is.
    const qint64 maximo = livro.tamanho() - ReducaoXlsMinima;
    QByteArray reduzido = globais;
    for (int i = 0; i < inicios.size(); ++i) {
        // Sheets that start in the globals, share their start or come out of order are a layout to leave alone.
        const qint64 inicio = inicios[i];
        if (inicio < globais.size() || (i > 0 && inicio <= qint64(inicios[i - 1])))
            return false;
        const std::optional<Registro> bof = registroEm(livro, inicio);
        if (!bof || !bofBiff8(*bof))
            return false;
        poe32(&reduzido, posicaoDoInicio[i], quint32(reduzido.size()));
        if (i != folha) {
            // Another sheet: its BOF, no cells, its end.
            reduzido.append(bof->dados - 4, 4 + bof->tamanho);
            reduzido.append(registro(kDimensoes, QByteArray(14, '\0')));
            reduzido.append(registro(kEof, {}));
        } else {
            // The sheet asked for, record by record up to the EOF of its BOF (a chart in it has its own pair).
            int nivel = 0;
            for (qint64 p = inicio;;) {
                const std::optional<Registro> r = registroEm(livro, p);
                if (!r || r->id == kSenha)
                    return false;
                reduzido.append(r->dados - 4, 4 + r->tamanho);
                p += 4 + r->tamanho;
                if (r->id == kBof)
                    ++nivel;
                else if (r->id == kEof && --nivel == 0)
                    break;
                if (reduzido.size() > maximo)
                    return false;
            }
        }
        if (reduzido.size() > maximo)
            return false;
    }
    const QByteArray novo = arquivoComposto(QStringLiteral("Workbook"), reduzido);
    return saida->write(novo) == novo.size();
}

} // namespace quintara
