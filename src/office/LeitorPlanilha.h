#pragma once
// Readers of Excel workbooks: .xlsx (zip of XML parts) and the older binary .xls. Both give the same picture of a
// sheet: typed cells addressed by row and column from 0, with the used range (the rectangle from the first to the
// last non-empty cell). Imports read a whole sheet at once and check it before anything is written.

#include "FormulasXls.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace quintara {

class XmlLimitado;

struct CelulaPlanilha {
    enum class Tipo { Vazia, Texto, Numero, Data, Logico, Erro };
    Tipo tipo = Tipo::Vazia;
    // Texto: the text; Numero: the number as stored ("2015", "0.53"); Data: "dd/mm/yyyy"; Logico: "VERDADEIRO" or
    // "FALSO"; Erro: Excel's error code ("#N/A").
    QString texto;
    double numero = 0;   // Numero, Logico (0 or 1) and Data (Excel's day number, when the file gives it)
    QDate data;          // Data

    bool vazia() const { return tipo == Tipo::Vazia || (tipo == Tipo::Texto && texto.trimmed().isEmpty()); }
    // The cell as a number: a number cell as it is; a text cell that holds a number, written either as "1.234,56"
    // or as "1234.56" (blanks around ignored). nullopt for anything else, dates included.
    std::optional<double> comoNumero() const;
};

// A1-style address of a cell ("B12").
QString enderecoCelula(int linha, int coluna);

// Excel's day number to a date. The 1900 system keeps Excel's fictitious 29/02/1900 (day 60), which has no date;
// days before 1 (or 0 in the 1904 system) have none either.
QDate dataDoNumeroExcel(double dia, bool sistema1904 = false);

struct FolhaPlanilha {
    QString nome;
    // Only the cells that hold something, by row and then column.
    QMap<int, QMap<int, CelulaPlanilha>> celulas;

    const CelulaPlanilha& celula(int linha, int coluna) const;
    bool vazia() const { return celulas.isEmpty(); }
    // The used range; -1 on an empty sheet.
    int primeiraLinha() const;
    int ultimaLinha() const;
    int primeiraColuna() const;
    int ultimaColuna() const;
    void poe(int linha, int coluna, const CelulaPlanilha& c);
};

// How a workbook is to be read: which sheet the caller wants (an .xls is read by a helper program, and only that
// sheet comes back from it), and how the caller follows a reading that takes a while.
struct OpcoesLeitura {
    int folha = 0;
    // Called a few times a second while the helper program reads (it keeps the window painting); false cancels the
    // reading, which then ends at once with nothing read. The reader keeps it for the other sheets it may be asked
    // for, so what it refers to must outlive the reader.
    std::function<bool()> continua;
};

class LeitorPlanilha {
public:
    virtual ~LeitorPlanilha() = default;

    // Opens a workbook of either kind, told apart by its content and not by its name. nullptr, with the reason in
    // Portuguese in *erro, when the file cannot be read as a workbook.
    static std::unique_ptr<LeitorPlanilha> abre(const QString& arquivo, QString* erro = nullptr,
                                                const OpcoesLeitura& opcoes = {});

    // What a sheet may hold, whatever its kind: at most one row with content per day of the supported period
    // (PrimeiroAnoSuportado to UltimoAnoSuportado) with room for headings, and cells for a date and a value on each
    // of them. No index table or statement comes near; a sheet with more is refused as soon as the reading passes
    // the bound, before it costs more than a few tens of megabytes.
    static constexpr int PrimeiroAnoSuportado = 1900;
    static constexpr int UltimoAnoSuportado = 2100;
    static constexpr int LimiteLinhasFolha = (UltimoAnoSuportado - PrimeiroAnoSuportado + 1) * 366 + 1000;
    static constexpr qint64 LimiteCelulasFolha = 2 * qint64(LimiteLinhasFolha);
    // Why such a sheet is refused ("ela tem mais de ... linhas ou ... células preenchidas, ...").
    static QString textoFolhaGrande();

    // The sheets in workbook order.
    virtual QStringList nomesFolhas() const = 0;
    // Reads one sheet. nullopt, with the reason in *erro, when it cannot be read.
    virtual std::optional<FolhaPlanilha> leFolha(int indice, QString* erro = nullptr) = 0;
};

// .xlsx (Office Open XML) through the zip reader and an XML stream: shared strings, inline strings, numbers, booleans,
// errors, and numbers whose cell style is a date format as dates.
class LeitorXlsx : public LeitorPlanilha {
public:
    ~LeitorXlsx() override;
    bool abre(const QString& arquivo, QString* erro = nullptr);
    QStringList nomesFolhas() const override { return m_nomes; }
    std::optional<FolhaPlanilha> leFolha(int indice, QString* erro = nullptr) override;

    // What an XML part of the package may cost, checked while it is read, before it is spent: a few kilobytes of
    // zip can inflate into millions of nested elements, which a plain XML reader follows at gigabytes. No workbook
    // written by a spreadsheet program nests deeper than a dozen levels, holds a text longer than a cell can
    // (32.767 characters in Excel), or, for a sheet within the bounds above, more elements or megabytes than these.
    static constexpr int LimiteProfundidadeXml = 64;
    static constexpr int LimiteTextoXml = 32767;
    static constexpr qint64 LimiteElementosXml = 1000000;
    static constexpr qint64 LimiteParteXml = 16LL * 1024 * 1024;
    // Shared texts of the workbook: no sheet within the bounds can show more distinct texts than it has cells.
    static constexpr qint64 LimiteTextosCompartilhados = LimiteCelulasFolha;

private:
    // Reads a part of the package as a stream with `le`, within the bounds above; `opcional`: a missing part is no
    // error; with `erroXmlDoLeitor` the reader words a malformed part's message itself.
    bool leEmFluxo(const QString& caminho, const std::function<bool(XmlLimitado&)>& le, QString* erro,
                   bool opcional = false, bool erroXmlDoLeitor = false) const;
    bool leTextosCompartilhados(QString* erro);
    bool leEstilos(QString* erro);

    QString m_arquivo;
    QStringList m_nomes;
    QStringList m_partes;               // sheet part inside the zip, per sheet
    QStringList m_textos;               // shared strings
    QVector<bool> m_estiloData;         // per cell style (cellXfs): does it show a date?
    bool m_1904 = false;
};

// .xls (BIFF, Excel 97-2003 and older) through libfreexl.
class LeitorXls : public LeitorPlanilha {
public:
    ~LeitorXls() override;
    bool abre(const QString& arquivo, QString* erro = nullptr);
    QStringList nomesFolhas() const override { return m_nomes; }
    std::optional<FolhaPlanilha> leFolha(int indice, QString* erro = nullptr) override;
    // The library crashes or loops on some damaged files, so the program never runs it in its own process: the small
    // program ProgramaProva (installed beside the executable) opens the workbook, sends back the sheets' names and
    // the cells of the one sheet asked for (refusing it past the sheet bounds), and must end within
    // tempoLimiteProvaMs(). lePorProva gives the workbook as that program read it; *prova says why there is none.
    // Another sheet asked of it later is read by the program again.
    enum class Prova { Sobrevive, Falha, TempoEsgotado, SemPrograma, Cancelada, GrandeDemais };
    static std::unique_ptr<LeitorPlanilha> lePorProva(const QString& arquivo, Prova* prova, QString* erro = nullptr,
                                                      const OpcoesLeitura& opcoes = {});
    static Prova provaLeitura(const QString& arquivo);
    // The message for a file that did not pass (empty for Sobrevive).
    static QString textoProva(Prova prova, const QString& arquivo);
    static constexpr const char* ProgramaProva = "quintara-prova-xls";
    // Where that program is (empty: beside the executable) and how long it may take; settings for the tests.
    static QString& programaProva();
    static int& tempoLimiteProvaMs();
    // The time a file is given: tempoLimiteProvaMs() plus a second per megabyte, since a workbook the program opens
    // as it is (reduzPastaXls) has the library parse every sheet, whichever one is asked for.
    static qint64 tempoLimiteProvaMs(const QString& arquivo);
    // What that program does: opens the file, writes the sheets' names, then reads sheet `folha` as the import does
    // and writes its cells or its message to `saida` (one line each, texts percent-encoded). Returns its exit status.
    // A large workbook is opened through a copy in memory that holds that sheet only (reduzPastaXls).
    static int leParaProva(const QString& arquivo, int folha, FILE* saida);

private:
    // Opens the workbook at `caminho` (a reduced copy, or the file itself) as the file `arquivo`, which its messages name.
    bool abre(const QString& arquivo, const QString& caminho, QString* erro);

    const void* m_handle = nullptr;
    QStringList m_nomes;
    // A workbook read by the trial program: the sheets that came back, or each one's message.
    bool m_lidoPelaProva = false;
    QString m_arquivo;
    OpcoesLeitura m_opcoes;
    QMap<int, FolhaPlanilha> m_lidas;
    QMap<int, QString> m_errosLidas;
    // Per sheet, the formula cells and their stored results (the library reads them as empty).
    FormulasXls m_formulas;
    QVector<int> m_folhaDasFormulas;   // per sheet of the library, its sheet in m_formulas (-1: none)
    bool m_1904 = false;
};

} // namespace quintara
