#pragma once
#include "Relatorio.h"

#include <QDate>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace quintara {

// Document information written into a PDF file. Empty texts are left out.
struct MetadadosPdf {
    QString titulo;  // empty: the report's name
    QString autor;
    QString assunto;
};

// How a report is exported to a PDF file chosen by the user.
struct OpcoesPdf {
    // Caption of the save dialog.
    QString tituloDialogo;
    QString filtro = QStringLiteral("Arquivos PDF (*.pdf)");
    // Folder the dialog opens in; empty: the user's documents folder.
    QString pastaInicial;
    // File name proposed in the dialog, without a folder; characters that cannot stand in a file name are left
    // out and ".pdf" is added. Empty: no name is proposed.
    QString nomeProposto;
    MetadadosPdf metadados;
    // Open the file with the system's PDF viewer once it is written.
    bool abreAposGravar = true;

    // Export of the template reports (civil summary and statement, savings statement, FGTS revision reports):
    // writes the user's name as the author and "Cálculo Elaborado por " + the name as the subject, and opens the
    // file once written. The caller proposes the file name (nomeDoCalculo).
    static OpcoesPdf elaboradoPor(const QString& nomeUsuario);
    // Export of the band statements (benefit, condominium, financing, quick calculation): a save dialog with the
    // given caption and the filter "Arquivos AcrobatReader (*.pdf)", no proposed name, no author or subject, and the
    // file is not opened. Callers may still set any of these.
    static OpcoesPdf selecioneNome(
        const QString& tituloDialogo = QStringLiteral("Selecione um nome para o arquivo a ser salvo"));
    // The name proposed for the PDF of a run: "Cálculo <case> até dd-mm-aaaa", made fit to be a file name (a
    // case identifier may hold "/", and a date's slashes cannot stand in a name).
    static QString nomeDoCalculo(const QString& identificacao, const QDate& dataFinal);
};

// The outputs of a report: the modal preview, a PDF file, a printer. All of them paint through
// RenderizadorRelatorio, so they show the same pages.
class SaidaRelatorio {
public:
    // By the program's print mode (ModoImpressao): false opens the preview, true exports a PDF file with
    // `opcoes`. Returns the file written ("" for the preview, a cancelled dialog or a failure).
    static QString emite(const Relatorio& relatorio, const OpcoesPdf& opcoes, QWidget* pai = nullptr);

    // The modal preview at 100 %, from which the user may also print.
    static void visualiza(const Relatorio& relatorio, QWidget* pai = nullptr);

    // Save dialog through the dialogs service, then the file. ".pdf" is added when the chosen name lacks it; when
    // that makes the name of an existing file (which the dialog did not ask about) the user is asked before it is
    // replaced. An existing file is only replaced once the new one is complete. Write failures are shown. Returns the
    // file written (and says where it went, as every export does), or "" when nothing was written.
    static QString exportaPdf(const Relatorio& relatorio, const OpcoesPdf& opcoes);

    // Writes the report as a PDF file at this path, replacing any file there, with no dialog. False and a message in
    // `erro` when it cannot.
    static bool gravaPdf(const Relatorio& relatorio, const QString& caminho, const MetadadosPdf& metadados = {},
                         QString* erro = nullptr);

    // Prints on this printer (given the report's paper and margins first). False when printing cannot start.
    static bool imprime(const Relatorio& relatorio, QPrinter* impressora);

    // A text made fit to be a file name: no folder separators, control characters or characters that some file
    // systems refuse (: * ? " < > |); no leading or trailing blanks or dots.
    static QString nomeArquivoSeguro(const QString& nome);
    // The path with ".pdf" added unless it already ends in ".pdf" (any case).
    static QString comExtensaoPdf(const QString& caminho);

    // Replaces the preview dialog (tests, or a caller with its own viewer); an empty function restores the dialog.
    using Visualizador = std::function<void(const Relatorio&)>;
    static void defineVisualizador(Visualizador visualizador);
};

// Installs a preview replacement for its lifetime (tests).
class VisualizadorGuard {
public:
    explicit VisualizadorGuard(SaidaRelatorio::Visualizador v) { SaidaRelatorio::defineVisualizador(std::move(v)); }
    ~VisualizadorGuard() { SaidaRelatorio::defineVisualizador({}); }
    VisualizadorGuard(const VisualizadorGuard&) = delete;
    VisualizadorGuard& operator=(const VisualizadorGuard&) = delete;
};

} // namespace quintara
