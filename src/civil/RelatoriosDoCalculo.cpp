#include "civil/RelatoriosDoCalculo.h"

#include <QComboBox>
#include <QLineEdit>

#include "civil/TFormAtualiza.h"
#include "civil/TFormImprimeCalculo.h"

namespace quintara {

namespace {

// The request of a report: the run's rows and table, and the window's inputs, which the window has checked to be
// still those of the run: the chosen case and table, and the texts the reports print as typed (the two rate-change
// dates, the rate unit and the labels of the other values).
PedidoRelatorioCivil pedidoDaJanela(const TFormAtualiza* janela)
{
    PedidoRelatorioCivil p;
    p.entrada = janela->EntradaAtual(ModoCalculo::Relatorio);
    p.identificacao = janela->ProcessoAtual();
    p.codigoTabela = janela->TabelaAtual();
    p.dados = janela->DadosDoCalculo();
    auto texto = [janela](const char* nome) {
        const QLineEdit* caixa = janela->findChild<QLineEdit*>(QString::fromLatin1(nome));
        return caixa ? caixa->text() : QString();
    };
    p.textos.dataJuros1 = texto("RzDateTimeEditJuros1");
    p.textos.dataJuros2 = texto("RzDateTimeEditJuros2");
    p.textos.rotuloOutros1 = texto("EditOutros1");
    p.textos.rotuloOutros2 = texto("EditOutros2");
    if (const QComboBox* unidade = janela->findChild<QComboBox*>(QStringLiteral("cbxtaxajuros")))
        p.textos.unidadeTaxa = unidade->currentText();
    return p;
}

} // namespace

void registraRelatoriosCivis()
{
    TFormAtualiza::defineRelatorios([](TFormAtualiza* janela, RelatorioCivil qual) {
        AbreRelatorioCivil(qual == RelatorioCivil::Resumo ? TipoRelatorioCivil::Resumo : TipoRelatorioCivil::Detalhado,
                           pedidoDaJanela(janela), janela);
    });
}

} // namespace quintara
