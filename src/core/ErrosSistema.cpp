/*
 * Turns operating-system file errors into Portuguese messages a user can act on, and measures free
 * disk space to explain failed writes. CodigoErroArquivo recovers an errno value from the text Qt
 * keeps, TextoErroArquivo gives it words, and TextoFalhaGravacao joins them with the path. When no
 * code is known, TextoFalhaGravacao falls back to DiscoCheio, which asks EspacoLivre; a test can
 * replace that figure through the static function espacoLivreSimulado returns. TamanhoLegivel
 * renders the byte counts in TextoSemEspaco, rounding needed sizes up and free sizes down.
 */
#include "ErrosSistema.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace quintara {

namespace {
// The codes a user can act on; any other is told by number.
constexpr int kCodigos[] = {ENOSPC, EDQUOT, EIO, EROFS, EACCES, EPERM, ENOENT, EFBIG, EMFILE, ENFILE, ENOMEM,
                            EISDIR, ENOTDIR, ENAMETOOLONG, EBUSY, ETXTBSY, ENXIO, ENODEV, ESTALE};

bool semEspaco(int codigo) { return codigo == ENOSPC || codigo == EDQUOT; }
} // namespace

QString TextoErroArquivo(int codigo)
{
    switch (codigo) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco. Libere espaço (apague ou mova arquivos que não usa) "
                              "ou escolha outro disco, e tente de novo");
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESTALE:
        return QStringLiteral("erro de leitura ou gravação no disco (o disco pode estar com defeito, ou a unidade "
                              "de rede ou o pen drive foi desconectado). Verifique o disco e tente de novo");
    case EROFS:
        return QStringLiteral("o disco está protegido contra gravação. Escolha outro disco ou libere a gravação");
    case EACCES:
    case EPERM:
        return QStringLiteral("o usuário não tem permissão para gravar ali. Escolha outra pasta ou peça a quem "
                              "administra este computador que libere a gravação");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe (foi movida, apagada ou o disco foi desconectado). Verifique o "
                              "caminho e tente de novo");
    case EFBIG:
        return QStringLiteral("o arquivo passa do tamanho que o disco aceita. Escolha outro disco");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("faltam recursos do sistema (memória ou arquivos abertos). Feche outros programas e "
                              "tente de novo");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome. Escolha outro nome");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais. Escolha um nome ou uma pasta mais curtos");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso por outro programa. Feche-o e tente de novo");
    default:
        return QStringLiteral("erro do sistema (código %1). Verifique o disco e tente de novo").arg(codigo);
    }
}

// Each code in kCodigos is turned into qt_error_string and compared with the device's text.
// endsWith also matches a text with words of its own before the system's. The first match in the
// array's order wins, and a text that matches none gives 0, the same as no error.
int CodigoErroArquivo(const QFileDevice& arquivo)
{
    if (arquivo.error() == QFileDevice::NoError)
        return 0;
    const QString texto = arquivo.errorString();
    for (int c : kCodigos)
        if (texto == qt_error_string(c) || texto.endsWith(qt_error_string(c)))
            return c;
    return 0;
}

bool GravaTudo(QFileDevice& arquivo, const QByteArray& dados)
{
    // write may take fewer bytes than asked, so the loop resumes from the offset reached. A return
    // of 0 or -1 stops it with false, leaving the cause in the device's error. An empty array
    // writes nothing and succeeds.
    for (qint64 escrito = 0; escrito < dados.size();) {
        const qint64 n = arquivo.write(dados.constData() + escrito, dados.size() - escrito);
        if (n <= 0)
            return false;
        escrito += n;
    }
    return true;
}

qint64 EspacoLivre(const QString& caminho)
{
    if (espacoLivreSimulado())
        return espacoLivreSimulado()(caminho);
    QFileInfo f(caminho);
    // QStorageInfo needs a path that exists, so the loop climbs to parents until one does,
    // stopping at the root, where absolutePath equals absoluteFilePath. For /mnt/d/new/a.txt with
    // only /mnt/d present, the disk is measured at /mnt/d.
    while (!f.exists() && f.absolutePath() != f.absoluteFilePath())
        f = QFileInfo(f.absolutePath());
    QStorageInfo disco(f.absoluteFilePath());
    disco.refresh();
    return disco.isValid() ? disco.bytesAvailable() : -1;
}

std::function<qint64(const QString&)>& espacoLivreSimulado()
{
    // Empty unless a test assigns it, so EspacoLivre reads the real disk by default.
    static std::function<qint64(const QString&)> f;
    return f;
}

QString TextoFalhaGravacao(const QString& caminho, int codigo, const QString& oQue)
{
    // A write that failed without a known cause on a disk with (almost) nothing free ran out of space.
    if (codigo == 0 && DiscoCheio(caminho))
        codigo = ENOSPC;
    const QString nativo = QDir::toNativeSeparators(caminho);
    if (codigo == 0)
        return QStringLiteral("Não foi possível gravar %1\"%2\". Verifique a pasta e o disco e tente de novo.")
            .arg(oQue, nativo);
    return QStringLiteral("Não foi possível gravar %1\"%2\": %3.").arg(oQue, nativo, TextoErroArquivo(codigo));
}

int ErroDoDisco()
{
    // errno is read at once, before any other call can change it. Only six disk-state codes pass,
    // fewer than kCodigos holds.
    const int e = errno;
    return e == ENOSPC || e == EDQUOT || e == EIO || e == EROFS || e == EACCES || e == EFBIG ? e : 0;
}

QString TextoFalhaGravacao(const QString& caminho, const QFileDevice& arquivo)
{
    return TextoFalhaGravacao(caminho, CodigoErroArquivo(arquivo));
}

namespace {
// Digits grouped by thousands, pt-BR ("1.234").
QString agrupado(qint64 n)
{
    QString s = QString::number(n);
    // A dot goes in every three digits from the right: 1234567 gets one at index 4 and then at 1,
    // giving 1.234.567.
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return s;
}

// bytes / unidade in steps of 1/escala, rounded the way asked.
qint64 emPassos(qint64 bytes, qint64 unidade, qint64 escala, Arredondamento sentido)
{
    // In 128-bit so that no size a disk holds overflows.
    const __int128 num = __int128(bytes) * escala;
    // The division truncates, and ParaCima adds one step only when it left a remainder. For 1025
    // bytes in KB: q is 1, and 1024 < 1025, so up gives 2 and down gives 1.
    const __int128 q = num / unidade;
    return qint64(sentido == Arredondamento::ParaCima && q * unidade < num ? q + 1 : q);
}

QString comDecimais(qint64 passos, int casas)
{
    qint64 escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    // 82 tenths with casas 1 read "8,2". The fraction is zero-padded to casas digits, so 5
    // hundredths read ",05".
    return agrupado(passos / escala) + QLatin1Char(',') +
           QStringLiteral("%1").arg(passos % escala, casas, 10, QLatin1Char('0'));
}
} // namespace

QString TamanhoLegivel(qint64 bytes, Arredondamento sentido)
{
    constexpr qint64 KB = 1024, MB = KB * KB, GB = MB * KB;
    bytes = qMax<qint64>(bytes, 0);
    const qint64 kb = emPassos(bytes, KB, 1, sentido);
    // Each threshold tests the already-rounded figure, so 1023.5 KB rounded up to 1024 moves to
    // "1,0 MB" instead of printing "1.024 KB". Likewise 10240 tenths of MB move to GB.
    if (kb < 1024)
        return agrupado(kb) + QStringLiteral(" KB");
    const qint64 decimosMb = emPassos(bytes, MB, 10, sentido);
    if (decimosMb < 10240)
        return comDecimais(decimosMb, 1) + QStringLiteral(" MB");
    return comDecimais(emPassos(bytes, GB, 100, sentido), 2) + QStringLiteral(" GB");
}

bool DiscoCheio(const QString& caminho)
{
    // Below this a disk cannot take a database page, a log or a file's first block with any certainty: the
    // file systems keep blocks of their own, so "8 KB free" may already refuse a write.
    constexpr qint64 quaseNada = 1024 * 1024;
    const qint64 livre = EspacoLivre(caminho);
    // A disk that cannot be read (-1) is not called full.
    return livre >= 0 && livre < quaseNada;
}

QString TextoSemEspaco(const QString& pasta, qint64 necessario, qint64 livre)
{
    return TextoSemEspaco(pasta, necessario, QString(), 0, QString(), livre);
}

QString TextoSemEspaco(const QString& pasta, qint64 trabalho, const QString& deQue, qint64 folga,
                       const QString& paraQue, qint64 livre)
{
    // Total and parts are each rounded up separately. 1536 + 1536 bytes therefore read "3 KB (2 KB
    // … e 2 KB …)".
    QString quanto = TamanhoLegivel(trabalho + folga, Arredondamento::ParaCima);
    if (folga > 0)
        quanto += QStringLiteral(" (%1 %2 e %3 de folga %4)")
                      .arg(TamanhoLegivel(trabalho, Arredondamento::ParaCima), deQue,
                           TamanhoLegivel(folga, Arredondamento::ParaCima), paraQue);
    return QStringLiteral("Não há espaço livre suficiente no disco de \"%1\": são necessários %2 e há %3 livres. "
                          "Libere espaço nesse disco (apague ou mova arquivos que não usa) e tente de novo.")
        .arg(QDir::toNativeSeparators(pasta), quanto, TamanhoLegivel(livre, Arredondamento::ParaBaixo));
}

} // namespace quintara
