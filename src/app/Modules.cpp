#include "Modules.h"

#include "beneficio/TFormProcessoCJF.h"
#include "civil/JanelasProcesso.h"
#include "civil/RelatoriosDoCalculo.h"
#include "civil/TFormAtualiza.h"
#include "civil/JanelaCalculoRapido.h"
#include "civil/TFormImpBoleto.h"
#include "civil/TFormImpRecibo.h"
#include "civil/TFormProcesso.h"
#include "manutencao/AtualizacaoPrograma.h"
#include "condominio/TFormProcessoCONDO.h"
#include "frame/MenuRegistry.h"
#include "manutencao/TFormBackup.h"
#include "frame/TFormPreferencia.h"
#include "manutencao/TFormReindex.h"
#include "indices/TAtualizaQuintara.h"
#include "indices/TFormIndice.h"
#include "indices/UMigraMysql.h"
#include "financiamento/TFormFinanciamento.h"
#include "financiamento/TFormProcessoLEASING.h"
#include "fgts/TFormCalculoFGTS.h"
#include "poupanca/TFormCardenetaPoupanca.h"

namespace quintara {

void registerModules()
{
    // Each module adds its own registration here as it is built.
    registraAtualizaIndices();
    registraMigraMysql();
    MenuRegistry::registerModal(QStringLiteral("Preferências"), [] { TFormPreferencia::executa(); });
    MenuRegistry::registerChild(QStringLiteral("Processos"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormProcesso(parent); }, 0, 195);
    registraJanelaIndices();
    registraJanelasProcesso();
    registraCalculoCivil();
    registraRelatoriosCivis();
    registraProcessoCJF();
    registraCondominio();
    registraCalculoRapido();
    registraCopiaSeguranca();
    registraReparaTabelas();
    MenuRegistry::registerModal(QStringLiteral("Recibos"), [] { TFormImpRecibo::executa(); });
    MenuRegistry::registerModal(QStringLiteral("Boleto"), [] { TFormImpBoleto::executa(); });
    MenuRegistry::registerChild(QStringLiteral("Financiamento"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormFinanciamento(parent); }, 0, 195);
    MenuRegistry::registerChild(QStringLiteral("Contrato de Leasing"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormProcessoLEASING(parent); }, 0, 195);
    MenuRegistry::registerModal(QStringLiteral("#AtualizarPrograma"),
                                [] { AtualizacaoPrograma(AtualizacaoPrograma::opcoesPadrao()).executa(); });
    registraFgts();
    MenuRegistry::registerChild(QStringLiteral("Cardeneta Poupança"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormCardenetaPoupanca(parent); }, 0, 195);
}

} // namespace quintara
