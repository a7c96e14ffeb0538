/*
 * Alimony generator window built on JanelaGerador: it adds a reference-month choice and a
 * minimum-wage quantity box to the base's fields, then reads them in processa. processa loads the
 * calculation tables and passes the input to GeraPensao. Only after a successful generation, and
 * the user's consent when the case already has entries, does it write the result through grava.
 * caixaDe answers for the quantity field itself and hands every other field to the base.
 */
#include "TFormPensao.h"

#include "calculo/CarregaTabelas.h"
#include "calculo/ProcessoOps.h"
#include "civil/GeradorParcelas.h"
#include "core/Formato.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quintara {

TFormPensao::TFormPensao(const QString& identificacao, std::function<void()> atualiza, QWidget* parent)
    : JanelaGerador(identificacao, std::move(atualiza), parent)
{
    setObjectName(QStringLiteral("FormPensao"));
    setWindowTitle(QStringLiteral("Ardentia - Geração de Pensão Alimentícia"));

    // The lambda places this window's own fields in the base's grid, advancing linha past each row
    // it uses.
    montaJanela([this](QGridLayout* campos, int& linha) {
        RadioGroupReferencia = new QGroupBox(QStringLiteral(" Mês de referência "), this);
        RadioGroupReferencia->setObjectName(QStringLiteral("RadioGroupReferencia"));
        auto* colunas = new QGridLayout(RadioGroupReferencia);
        RadioMesVencimento = new QRadioButton(QStringLiteral("Mês do vencimento"), RadioGroupReferencia);
        RadioMesVencimento->setObjectName(QStringLiteral("RadioMesVencimento"));
        RadioMesAnterior = new QRadioButton(QStringLiteral("Mês anterior"), RadioGroupReferencia);
        RadioMesAnterior->setObjectName(QStringLiteral("RadioMesAnterior"));
        // "Mês anterior" starts checked, and primeiraAtivacao checks it again after the base's
        // first activation.
        RadioMesAnterior->setChecked(true);
        colunas->addWidget(RadioMesVencimento, 0, 0);
        colunas->addWidget(RadioMesAnterior, 0, 1);
        campos->addWidget(RadioGroupReferencia, linha++, 0, 1, 2);

        EditQuantidade = new QLineEdit(QStringLiteral("1"), this);
        EditQuantidade->setObjectName(QStringLiteral("EditQuantidade"));
        EditQuantidade->setMaximumWidth(100);
        // A quantity may be fractional ("1,5" minimum wages) but never negative, whether typed or pasted.
        ConfiguraCaixaNumero(EditQuantidade, SinalNegativo::Recusa, 4, 6);
        linhaRotulada(campos, linha, QStringLiteral("Quantidade de S.Mínimos"), EditQuantidade);
        criaHistorico(campos, linha, QStringLiteral("Pensão Alimentícia"));
    });

    ordemTab({MaskEditPrimeiro, MaskEditUltimo, RadioMesVencimento, RadioMesAnterior, EditQuantidade, EditHistorico,
              BitBtnProcessar, BitBtnSair});

    saidaPara(RadioMesAnterior, EditQuantidade, {}, {RadioMesVencimento});
    saidaPara(EditHistorico, BitBtnProcessar, [this] { historicoNaoVazio(); });

    abreTabelas();
}

void TFormPensao::primeiraAtivacao()
{
    JanelaGerador::primeiraAtivacao();
    // Runs after the base class's own first activation, so this choice is what the window shows
    // once it is first activated.
    RadioMesAnterior->setChecked(true);
}

void TFormPensao::processa()
{
    EntradaPensao e;
    e.primeiroVencimento = dataDaCaixa(MaskEditPrimeiro);
    e.ultimoVencimento = dataDaCaixa(MaskEditUltimo);
    e.mesAnterior = RadioMesAnterior->isChecked();
    // Read by the box's rule; a pasted sign is left to the generator, which says so.
    RegraNumero regra = RegraDaCaixa(EditQuantidade);
    // Only this copy of the rule is changed; the box itself goes on refusing a typed minus.
    regra.aceitaNegativo = true;
    e.quantidade = LeNumeroDaCaixa(EditQuantidade->text(), regra);
    e.historico = EditHistorico->text();
    // The current date is passed to the generator along with the form's input.
    e.hoje = QDate::currentDate();

    TabelasGerador tabelas;
    // If the tables cannot be read, nothing is generated and the case's entries stay as they are.
    if (QString erro; !CarregaTabelasGerador(&tabelas, &erro)) {
        Dialogs::instance().message(QStringLiteral("Não foi possível ler as tabelas do cálculo: %1").arg(erro), MsgIcon::Error);
        return;
    }
    const ResultadoGeracao r = GeraPensao(e, tabelas.dados);
    // A failed generation is handed to falha, and nothing is written.
    if (!r.ok) {
        falha(r);
        return;
    }
    // Everything is checked; only now may the case's entries be replaced, and only when the user agrees.
    const int existentes = ContaParcelas(m_identificacao);
    // A case with no entries is written without asking. When entries exist and the user declines,
    // focus moves to Sair and nothing is written.
    if (existentes > 0 &&
        !Dialogs::instance().confirm(QStringLiteral("As %1 parcelas deste processo serão substituídas pelas da pensão.\n"
                                                    "Confirma a geração ?")
                                         .arg(existentes))) {
        BitBtnSair->setFocus(Qt::OtherFocusReason);
        return;
    }
    grava(r, true);
}

QWidget* TFormPensao::caixaDe(CampoGeracao campo) const
{
    // Only the quantity field is answered here; every other field is passed to the base class.
    return campo == CampoGeracao::Quantidade ? EditQuantidade : JanelaGerador::caixaDe(campo);
}

} // namespace quintara
