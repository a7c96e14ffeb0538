#pragma once
#include "LayoutBoleto.h"
#include "RegistroImpressao.h"

class QToolButton;

namespace quintara {

// "Boleto Bancário": the register of bank slips (BOLETO). A new slip takes the beneficiary's account from the
// preferences; the bank can be chosen in the bank picker; "Imprimir" lays the slip out with its bar code and shows
// it in the preview (or writes a PDF file in the PDF print mode).
class TFormImpBoleto : public RegistroImpressao {
    Q_OBJECT
public:
    explicit TFormImpBoleto(QWidget* parent = nullptr);
    ~TFormImpBoleto() override;

    // The main menu's item: hourglass, create, show modally, free.
    static void executa(QWidget* parent = nullptr);

    Dataset* TableBoleto() const { return m_boleto; }
    Dataset* TableBanco() const { return m_banco; }
    Dataset* TablePreferencia() const { return m_prefer; }

    // The bank search button: the picker, then the chosen bank into the row.
    void SpeedButtonBancoClick();
    // "Imprimir": the slip of the row on screen. Returns the PDF file written ("" for the preview or a failure).
    QString dxBarLargeButton6Click();

    // What the slip shows for the current row of BOLETO (false and a message when its numbers cannot be made).
    static bool dadosDoBoleto(const Dataset& boleto, DadosBoleto* dados, QString* erro);

    // The folder of the bank logos: "Boleto/Imagens" beside the program unless set (tests).
    static QString pastaImagens();
    static void definePastaImagens(const QString& pasta);

protected:
    void FormActivate() override;
    void novo() override;
    void imprime() override { dxBarLargeButton6Click(); }
    // The close box and Escape: a row being edited is saved or dropped after the usual question.
    void reject() override;

private:
    void montaJanela();
    void DataSourceReciboStateChange();

    Dataset* m_boleto = nullptr;
    Dataset* m_banco = nullptr;
    Dataset* m_prefer = nullptr;
    QToolButton* m_botaoBanco = nullptr;
    bool m_primeiraAtivacao = true;
};

// Puts the window in the main window's menu.
void registraBoletos();

} // namespace quintara
