#pragma once
#include "RegistroImpressao.h"
#include "office/ModeloDocumento.h"

class QPushButton;

namespace quintara {
class DbRadioGroup;

// "Impressão de Recibo": the register of payment receipts (RECIBO) and the filling of the receipt template for
// the current one. The filled document is written to the receipts folder and opened with the system's word
// processor, where the user prints or saves it.
class TFormImpRecibo : public RegistroImpressao {
    Q_OBJECT
public:
    explicit TFormImpRecibo(QWidget* parent = nullptr);
    ~TFormImpRecibo() override;

    // The main menu's item: hourglass, create, show modally, free.
    static void executa(QWidget* parent = nullptr);

    Dataset* TableRecibo() const { return m_recibo; }

    // Fills the template for the row on screen and opens the document; returns its path ("" when nothing was made,
    // after a message).
    QString Button1Click();

    // The fields of the template for the current row; false and the message when the amount is missing.
    static bool camposDoRecibo(const Dataset& recibo, const QDate& hoje, ModeloDocumento::Campos* campos,
                               QString* erro);
    // The payment sentence of the field "Tipo".
    static QString fraseDePagamento(const QString& forma, const QString& banco, const QString& agencia,
                                    const QString& conta);

    // The template: "RECIBO.odt" beside the program when the user put one there, else the program's own.
    static QString modeloRecibo();
    static void defineModeloRecibo(const QString& modelo);   // tests
    // Where the filled receipts go (the system's temporary folder unless set; tests).
    static QString pastaRecibos();
    static void definePastaRecibos(const QString& pasta);

protected:
    void FormActivate() override;
    void novo() override;
    void imprime() override { Button1Click(); }
    void reject() override;

private:
    void montaJanela();

    Dataset* m_recibo = nullptr;
    DbRadioGroup* m_pagamento = nullptr;
    QPushButton* m_botaoImprimir = nullptr;
    bool m_tentouAbrir = false;
};

// Puts the window in the main window's menu.
void registraRecibos();

} // namespace quintara
