#pragma once
#include "core/DadosUsuario.h"
#include <QString>

namespace quintara {

// Program-wide state of the main window unit: it lives as long as the process and is never stored.
class AppState {
public:
    static AppState& instance();

    bool JanelaIndiceAberta = false;
    bool JanelaProcessoAberta = false;
    bool JanelaCalculoAberta = false;
    QString NomeEmpresa;
    DadosUsuario dadosUsuario;
    QString RodapeRelatorio;
    QString TituloSistema;
    int CodBancoEscolhido = 0;
    QString NomeBancoEscolhido;
    QString DiretorioInicial;
    qint16 ModoBackup = 0;

    // Back to the state at program start (tests).
    void reset();
};

} // namespace quintara
