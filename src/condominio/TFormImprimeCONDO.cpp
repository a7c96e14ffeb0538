#include "TFormImprimeCONDO.h"

#include "civil/CarregaDadosCivil.h"
#include "condominio/DemonstrativoCondominio.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "db/Dataset.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/TableOps.h"

namespace quintara {

TFormImprimeCONDO::TFormImprimeCONDO(TFormAtualizaCONDO* calculo, QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Calculo"), pai)
{
    setObjectName(QStringLiteral("FormImprimeCONDO"));
    EntradaDemonstrativoCondominio e;
    executa([&] {
        e.dataFinal = calculo->DataFinal();
        Dataset tabela(QStringLiteral("TABELA"));
        Dataset indice(QStringLiteral("INDICE"));
        Dataset moeda(QStringLiteral("MOEDA"));
        Dataset processo(QStringLiteral("PROCESSOCONDO"));
        Dataset parcela(QStringLiteral("PARCELACONDO"));
        parcela.setIndexName(QStringLiteral("ChaveTipoData"));
        parcela.setMasterLink(&processo, {QStringLiteral("Identificacao")});
        bool abertas = true;
        for (Dataset* t : {&tabela, &indice, &moeda, &processo, &parcela})
            if (!(abertas = AbreTabela(*t)))
                break;
        e.tabelasAbertas = abertas;
        if (abertas) {
            processo.findKey({calculo->UnidadeAtual()});
            parcela.first();
            e.primeiraParcela = parcela.isEmpty() ? QDate() : parcela.asDate(QStringLiteral("DataInicial"));
            if (!processo.isEmpty()) {
                e.identificacao = processo.asString(QStringLiteral("Identificacao"));
                e.secretaria = processo.asString(QStringLiteral("Secretaria"));
                e.requerente = processo.asString(QStringLiteral("Requerente"));
                e.requerido = processo.asString(QStringLiteral("Requerido"));
                e.advRequerente = processo.asString(QStringLiteral("AdvRequerente"));
            }
            CarregaTabelaCivil(calculo->TabelaAtual(), &e.tabela);
            CarregaMoedasCivil(&e.moedas);
            e.linhas = calculo->parcelasMemData();
        }
        e.proRata = calculo->ProRata();
        const CondominioState& estado = CondominioState::instance();
        e.parametros = estado.parametros;
        e.TotalCorrigidoMulta = estado.TotalCorrigidoMulta;
        e.TotalJuros = estado.TotalJuros;
        e.incidenciaHonorarios = calculo->IncidenciaHonorarios();
        e.textoIncidenciaHonorarios = calculo->TextoIncidenciaHonorarios();
        e.incidenciaPericiais = calculo->IncidenciaPericiais();
        e.textoIncidenciaPericiais = calculo->TextoIncidenciaPericiais();
        e.descricaoOutros1 = calculo->DescricaoOutros1();
        e.descricaoOutros2 = calculo->DescricaoOutros2();
        e.textoIncidenciaOutros1 = calculo->TextoIncidenciaOutros1();
        e.textoIncidenciaOutros2 = calculo->TextoIncidenciaOutros2();
        if (Dataset* pref = calculo->TablePreferencia(); pref && pref->isOpen() && !pref->isEmpty()) {
            e.titulo2 = pref->asString(QStringLiteral("Titulo2"));
            e.titulo3 = pref->asString(QStringLiteral("Titulo3"));
        }
        const TextosDemonstrativoCondominio textos = MontaDemonstrativoCondominio(e);
        const AppState& app = AppState::instance();
        const Relatorio r = RelatorioCondominio(e, textos, app.NomeEmpresa, app.RodapeRelatorio);
        m_arquivo = SaidaRelatorio::emite(r, OpcoesPdf::selecioneNome(), this);
    });
}

} // namespace quintara
