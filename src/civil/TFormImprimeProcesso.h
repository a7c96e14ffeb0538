#pragma once
// The case listing: the case and its entries printed straight to the printer in fixed-pitch text, page by page,
// as many copies as the printer dialog asked for. With a PDF file name the listing goes to that file instead,
// each copy after the other.

#include <QDateTime>
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace quintara {

class Dataset;
class DirectListing;

class TFormImprimeProcesso : public QDialog {
    Q_OBJECT
public:
    TFormImprimeProcesso(const QString& identificacao, int copias, const QString& arquivoPdf = {},
                         QWidget* parent = nullptr);
    ~TFormImprimeProcesso() override;

    // The whole listing; the window runs it when first shown.
    void Imprime();
    bool terminado() const { return m_terminado; }
    // The date and time printed in the page header (the clock when never set).
    void setAgora(const QDateTime& agora) { m_agora = agora; }
    // The printer chosen in the printer dialog (the default printer when never set).
    void setImpressora(const QString& nome) { m_impressora = nome; }

    // The header of the entry columns.
    static QString cabecalhoColunas();
    // One entry line of the listing.
    static QString linhaParcela(const QString& tipo, const QDate& data, double valor, const QString& juros,
                                const QDate& dataJuros, const QString& correcao, const QString& historico);
    // The lines of one entry: a history longer than its column's 40 places goes on under that column, broken
    // between words where it can, so no line runs off the page.
    static QStringList linhasParcela(const QString& tipo, const QDate& data, double valor, const QString& juros,
                                     const QDate& dataJuros, const QString& correcao, const QString& historico);

    QLabel* LabelEmImpressao = nullptr;
    QLabel* LabelTitulo = nullptr;
    QLabel* LabelImpressora = nullptr;
    QLabel* LabelProgresso = nullptr;
    QPushButton* BitBtnCancelar = nullptr;

Q_SIGNALS:
    // A page of a copy has been started (the progress line shows it).
    void paginaIniciada(int copia, int pagina);

public Q_SLOTS:
    // Escape and the window's close request only ask for cancellation while the listing runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void botao();
    // Prints one copy; false when the user cancelled the listing.
    bool imprimeCopia(DirectListing& l, int copia);

    QString m_identificacao;
    int m_copias = 1;
    QString m_arquivoPdf;
    QString m_impressora;
    QDateTime m_agora;
    std::unique_ptr<Dataset> m_processo;
    std::unique_ptr<Dataset> m_parcela;
    bool m_iniciado = false;
    bool m_terminado = false;
    bool m_cancelar = false;
};

} // namespace quintara
