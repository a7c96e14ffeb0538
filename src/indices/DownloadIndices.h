#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace quintara {

// The index download: the fixed list of steps, the reader of the data packets the server publishes, the merge of
// each packet into its table and the TJPR table derived from INPC and IGP-DI. No widgets here; the progress window
// (TAtualizaQuintara) drives the run and shows its progress.
namespace DownloadIndices {

enum class Destino {
    Indice,         // INDICE rows of the step's table, values kept to four decimals
    IndiceDupla,    // INDICE rows, values kept with full double precision (TJDF)
    Poupanca,       // INDPOUP rows (daily savings index)
    ReajusteAnual   // INDICE rows of the step's table, then VariacaoAnual of the base table
};

struct Passo {
    int numero;
    const char* progresso;   // UTF-8, as shown in the progress window (trailing blanks are part of it)
    const char* arquivo;     // file under the server's folder "quintaratabelas"
    int tabela;              // INDICE code written (0 for INDPOUP)
    Destino destino;
    int tabelaBase;          // ReajusteAnual: the table whose VariacaoAnual is set
    const char* erro;        // first message when the step's merge fails
    bool falhaConexao;       // a failed request reads "Falha ao conectar a internet, verifique a sua conexão"

    QString textoProgresso() const { return QString::fromUtf8(progresso); }
    QString nomeArquivo() const { return QString::fromUtf8(arquivo); }
    QString textoErro() const { return QString::fromUtf8(erro); }
};

constexpr int NumeroPassos = 48;
const Passo* passos();   // NumeroPassos steps, in run order

inline constexpr int TabelaTjPR = 95;
inline constexpr int TabelaINPC = 24;
inline constexpr int TabelaIGPDI = 9;

// Every "." becomes ",": the files write the decimal point as ".", the conversion reads ",".
QString TiraCaracteres(const QString& texto);

// A row of a data packet: the two text fields as written in the file.
struct LinhaPacote {
    QString data;
    QString valor;
};

// Reads a client-dataset XML data packet whose metadata declares the fields "data" and "valor".
// False, with the reason in *erro, when the bytes are not such a packet.
bool lePacote(const QByteArray& bytes, QList<LinhaPacote>* linhas, QString* erro);

// "dd/mm/yyyy" (day and month may have one digit, the year has four); blanks around are ignored.
std::optional<QDate> converteData(const QString& texto);
// A number written with "," as the decimal separator, kept to four decimals (round half away from zero, from the
// decimal text itself, so no binary noise decides a tie).
std::optional<double> converteMoeda(const QString& texto);
// The same number at full double precision.
std::optional<double> converteDupla(const QString& texto);

// Why a step's merge stopped: the raw "data" text of the row being merged and the underlying reason.
struct FalhaPasso {
    QString data;
    QString detalhe;
};

struct ResultadoPasso {
    int inseridas = 0;
    int ajustadas = 0;   // VariacaoAnual set (yearly-adjustment steps)
    std::optional<FalhaPasso> falha;
};

// Inserts the packet's rows whose dates the step's table lacks (never replaces a stored value); the yearly-
// adjustment steps then set VariacaoAnual of the base table's rows of the same dates. One transaction: a failure
// leaves the tables as they were before the step.
ResultadoPasso mesclaPasso(const Passo& passo, const QList<LinhaPacote>& linhas);

// TJPR (95) = the mean of INPC (24) and IGP-DI (9), from July 1995 on: recomputes the stored months, then appends
// the months after the last one while both sources have them. An append that fails calls erroMes and the next
// month is tried. False, with *erro, when the stored months could not be updated (nothing is kept then).
struct ResultadoTjPR {
    int atualizadas = 0;
    int inseridas = 0;
};
bool AtualizaTjPR(QString* erro, const std::function<void()>& erroMes, ResultadoTjPR* resultado = nullptr);

// Where the files come from (the HTTP client; tests may use another source).
class Fonte {
public:
    virtual ~Fonte() = default;
    // The file's bytes, or false with a message in Portuguese.
    virtual bool baixa(const QString& arquivo, QByteArray* dados, QString* erro) = 0;
    // Whether the user cancelled the download (a failed baixa is then no connection failure).
    virtual bool cancelado() const { return false; }
};

struct Resumo {
    bool completo = false;        // every step ran and TJPR was computed
    int passosExecutados = 0;     // steps whose file was read (merged or not)
    int passosComFalha = 0;       // steps whose merge failed
    int inseridas = 0;            // rows inserted by the steps
    bool cancelado = false;       // the user stopped the run
    ResultadoTjPR tjpr;
};

// The whole run: the 48 steps in order, then TJPR. aoIniciarPasso is called before each step (progress).
// A failed request or a file that is not a data packet ends the run with one error message; a failed merge shows
// the step's error text and the row's "data" text and the run goes on. A cancelled request ends the run saying so;
// the steps already merged stay.
Resumo lertabelas(Fonte& fonte, const std::function<void(int indice, const Passo& passo)>& aoIniciarPasso = {});

} // namespace DownloadIndices
} // namespace quintara
