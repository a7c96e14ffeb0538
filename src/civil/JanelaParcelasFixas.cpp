/*
 * Builds the fixed-instalment generator on JanelaGerador's shared form and runs it. The
 * constructor adds the amount box, the history and the date-in-history check to the base layout.
 * processa reads the boxes into an EntradaParcelasFixas, loads the calculation tables and passes
 * the entry to GeraParcelasFixas, then either reports the failure or writes the result. caixaDe
 * maps the Valor field to the amount box and leaves every other field to the base class.
 */
#include "JanelaParcelasFixas.h"

#include "calculo/CarregaTabelas.h"
#include "calculo/ProcessoOps.h"
#include "civil/GeradorParcelas.h"
#include "db/Dataset.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quintara {

JanelaParcelasFixas::JanelaParcelasFixas(const QString& identificacao, std::function<void()> atualiza, QWidget* parent)
    : JanelaGerador(identificacao, std::move(atualiza), parent)
{
    setObjectName(QStringLiteral("FormGeraParcelas2"));
    setWindowTitle(QStringLiteral("Ardentia - Geração de Parcelas"));

    // The lambda adds this window's rows to the base grid. `linha` is passed by reference as the
    // next free row; the check box takes it, advances it and spans both columns.
    montaJanela([this](QGridLayout* campos, int& linha) {
        EdtValorParcela = new QLineEdit(this);
        EdtValorParcela->setObjectName(QStringLiteral("EdtValorParcela"));
        EdtValorParcela->setMaximumWidth(140);
        // A minus sign is refused while typing; processa relaxes this when reading.
        ConfiguraCaixaNumero(EdtValorParcela, SinalNegativo::Recusa, 2, Dataset::DigitosMoeda);
        linhaRotulada(campos, linha, QStringLiteral("Valor da Parcela"), EdtValorParcela);
        criaHistorico(campos, linha);

        ChkGravadataHist = new QCheckBox(QStringLiteral("Gravar a data da parcela no Historico ?"), this);
        ChkGravadataHist->setObjectName(QStringLiteral("ChkGravadataHist"));
        campos->addWidget(ChkGravadataHist, linha++, 0, 1, 2);
    });

    // The tab order runs through the two date boxes, the amount, the history and the check, then
    // the buttons.
    ordemTab({MaskEditPrimeiro, MaskEditUltimo, EdtValorParcela, EditHistorico, ChkGravadataHist, BitBtnProcessar,
              BitBtnSair});

    auto historicoVazio = [this] { historicoNaoVazio(); };
    // The amount and history boxes get the same exit rule toward BitBtnProcessar, with
    // historicoNaoVazio as its action.
    saidaPara(EdtValorParcela, BitBtnProcessar, historicoVazio);
    saidaPara(EditHistorico, BitBtnProcessar, historicoVazio);

    // Called last, once every box the tables may touch exists.
    abreTabelas();
}

void JanelaParcelasFixas::processa()
{
    EntradaParcelasFixas e;
    e.primeiroVencimento = dataDaCaixa(MaskEditPrimeiro);
    e.ultimoVencimento = dataDaCaixa(MaskEditUltimo);
    // Read by the box's rule; a pasted sign is left to the generator, which says so.
    RegraNumero regra = RegraDaCaixa(EdtValorParcela);
    regra.aceitaNegativo = true;
    // When the text cannot be read, e.valor keeps the value EntradaParcelasFixas starts with.
    if (const auto v = LeNumeroDaCaixa(EdtValorParcela->text(), regra))
        e.valor = static_cast<double>(*v);
    e.historico = EditHistorico->text();
    e.gravaDataNoHistorico = ChkGravadataHist->isChecked();
    TabelasGerador tabelas;
    // The tables are reloaded on every run. If they cannot be read, a message is shown and nothing
    // is generated.
    if (QString erro; !CarregaTabelasGerador(&tabelas, &erro)) {
        Dialogs::instance().message(QStringLiteral("Não foi possível ler as tabelas do cálculo: %1").arg(erro), MsgIcon::Error);
        return;
    }
    // The generator only needs to know whether the minimum-wage table has no rows.
    e.tabelaMinimoVazia = tabelas.dados.salarioMinimo.empty();

    const ResultadoGeracao r = GeraParcelasFixas(e);
    // On a failed generation the result goes to falha and nothing is written.
    if (!r.ok) {
        falha(r);
        return;
    }
    grava(r, false);
}

QWidget* JanelaParcelasFixas::caixaDe(CampoGeracao campo) const
{
    return campo == CampoGeracao::Valor ? EdtValorParcela : JanelaGerador::caixaDe(campo);
}

} // namespace quintara
