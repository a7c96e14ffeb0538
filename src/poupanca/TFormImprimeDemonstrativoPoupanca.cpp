#include "TFormImprimeDemonstrativoPoupanca.h"

#include "poupanca/CarregaDadosPoupanca.h"
#include "poupanca/DemonstrativoPoupanca.h"
#include "poupanca/TFormAtualizaPoup.h"
#include "db/Dataset.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QPrinterInfo>

namespace quintara {

TFormImprimeDemonstrativoPoupanca::TFormImprimeDemonstrativoPoupanca(TFormAtualizaPoup* calculo, QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Calculo Demon Poupança"), pai)
{
    setObjectName(QStringLiteral("FormImprimeDemonstrativoPoupanca"));
    setFechaAoMoverMouse(true);
    executa([this, calculo] { FormCreate(calculo); });
}

void TFormImprimeDemonstrativoPoupanca::FormCreate(TFormAtualizaPoup* calculo)
{
    linha(3)->setText(QPrinterInfo::defaultPrinterName());
    const AppState& app = AppState::instance();
    EntradaPoupanca e = calculo->EntradaAtual();
    if (!e.dataFinal.isValid()) {
        // The final date was changed into something that is not a date after the run.
        Dialogs::instance().message(QStringLiteral("'%1' não é uma data válida").arg(calculo->TextoDataFinal()),
                                    MsgIcon::Error);
        return;
    }
    e.politica = PoliticaKit::DemonstrativoPoupanca();

    const QString id = calculo->ProcessoAtual();
    DadosPoupanca dados;
    QString erro;
    ResultadoPoupanca r;
    // The rows the run read, not the register as it stands now.
    if (const DadosPoupanca* doCalculo = calculo->DadosDoCalculo()) {
        r = CorrecaoPoupanca(e, *doCalculo).Executa();
    } else if (CarregaDadosPoupanca(id, calculo->PlanoAtual(), &dados, &erro)) {
        r = CorrecaoPoupanca(e, dados).Executa();
    } else {
        Dialogs::instance().message(QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro),
                                    MsgIcon::Error);
        r.situacao = SituacaoPoupanca::SemParcela;
    }
    if (!r.concluido()) {
        // Without rows (or without an index) the summary still prints, from zero totals.
        const std::vector<RastroPoupanca> nenhuma;
        r.linhas = nenhuma;
        r.totais = Totalizadores();
        r.resultados = CorrecaoPoupanca::FechaTotais(r.totais, e);
    }

    Dataset* prefer = calculo->TablePReferencia();
    const bool temPrefer = prefer && prefer->isOpen() && !prefer->isEmpty();
    TextosDemonstrativoPoupanca textos;
    textos.cidade = temPrefer ? prefer->asString(QStringLiteral("Cidade")) : QString();
    textos.descricaoOutros1 = calculo->DescricaoOutros1();
    textos.descricaoOutros2 = calculo->DescricaoOutros2();
    m_linhas = TextoDemonstrativoPoupanca(r, e, textos);

    m_relatorio = MoldeDemonstrativoPoupanca();
    Relatorio& rel = m_relatorio;
    rel.preenche(QStringLiteral("QRempresa"), app.NomeEmpresa);
    rel.preenche(QStringLiteral("Titulo2"), temPrefer ? prefer->asString(QStringLiteral("Titulo2")) : QString());
    rel.preenche(QStringLiteral("Titulo3"), temPrefer ? prefer->asString(QStringLiteral("Titulo3")) : QString());
    rel.preenche(QStringLiteral("Rodape"), app.RodapeRelatorio);
    Dataset* caso = calculo->TableProcesso();
    auto campo = [caso](const char* nome) {
        return caso && caso->isOpen() && !caso->isEmpty() ? caso->asString(QString::fromLatin1(nome)) : QString();
    };
    rel.preenche(QStringLiteral("qrprocesso"), QStringLiteral("Processo..:") + campo("Identificacao"));
    rel.preenche(QStringLiteral("qrrequerente"), QStringLiteral("Requerente...: ") + campo("Requerente"));
    rel.preenche(QStringLiteral("qracao"), QStringLiteral("Ação......: ") + campo("TipoDeAcao"));
    rel.preenche(QStringLiteral("QRadvrequerente"), QStringLiteral("Adv.do Reqte.: ") + campo("AdvRequerente"));
    rel.preenche(QStringLiteral("qrsecretaria"), QStringLiteral("Secretaria: ") + campo("Secretaria"));
    rel.preenche(QStringLiteral("QRrequerido"), QStringLiteral("Requerido....: ") + campo("Requerido"));
    rel.preenche(QStringLiteral("QRadvrequerido"), QStringLiteral("Adv.do Reqdo.: ") + campo("AdvRequerido"));
    rel.preenche(QStringLiteral("LinhaData"),
                 QStringLiteral("  Cálculo atualizado até ") + e.dataFinal.toString(QStringLiteral("dd/MM/yyyy")));
    rel.preenche(QStringLiteral("Corpo"), m_linhas.join(QLatin1Char('\n')));

    OpcoesPdf pdf = OpcoesPdf::elaboradoPor(app.dadosUsuario.nome);
    pdf.nomeProposto = OpcoesPdf::nomeDoCalculo(campo("Identificacao"), e.dataFinal);
    m_arquivo = SaidaRelatorio::emite(rel, pdf, this);
}

} // namespace quintara
