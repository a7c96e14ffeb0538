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
    // Each window registers itself under its menu item (or its hidden action, named with "#"); the register and
    // calculation windows of the civil module also wire the windows they open.
    registraAtualizaIndices();
    registraMigraMysql();
    registraPreferencias();
    registraProcessos();
    registraJanelaIndices();
    registraJanelasProcesso();
    registraCalculoCivil();
    registraRelatoriosCivis();
    registraProcessoCJF();
    registraCondominio();
    registraCalculoRapido();
    registraCopiaSeguranca();
    registraReparaTabelas();
    registraRecibos();
    registraBoletos();
    registraFinanciamento();
    registraLeasing();
    registraAtualizacaoPrograma();
    registraFgts();
    registraPoupanca();
}

} // namespace quintara
