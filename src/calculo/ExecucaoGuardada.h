#pragma once
// What a calculation window's last run was computed from. A printed or exported document states the run the user
// saw: after a run that succeeded the window notes the state of every input control it holds (box texts, list
// choices, check and radio boxes, and the values given to vigia, such as the chosen case and table). Before a
// report or export the window asks vigente(): when any input differs from the run's state a page would mix two
// states, so the user is told to calculate again and nothing is printed. Meanwhile the window's calculate button
// ("BitBtnProcessar") is pressable exactly while an input differs from the run's state, so the button the message
// names is the one that works.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace quintara {

class ExecucaoGuardada {
public:
    explicit ExecucaoGuardada(QWidget* janela) : m_janela(janela) {}

    void guarda();
    void descarta() { m_estado.reset(); }
    bool existe() const { return m_estado.has_value(); }
    // No run, or an input changed since.
    bool alterada() const { return !m_estado || *m_estado != estadoDasEntradas(); }
    // True when the last run still stands; otherwise says why in a message and returns false.
    bool vigente() const;

    // An input that is no control of the window (the chosen case or table).
    void vigia(std::function<QString()> valor) { m_vigias.append(std::move(valor)); }
    // Controls that are no input of the run (a panel that only chooses what to print).
    void naoVigia(QWidget* area) { m_naoVigiadas.append(area); }
    // An input changed: the calculate button follows (see above). The window's controls call it by themselves;
    // a window calls it when a watched value (vigia) may have changed.
    void recheca() const;

    static QString textoAlterada()
    {
        return QStringLiteral("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular "
                              "novamente.");
    }

private:
    QStringList estadoDasEntradas() const;
    bool daJanela(QWidget* w) const;
    void ligaEntradas();

    QWidget* m_janela;
    QList<std::function<QString()>> m_vigias;
    QList<QWidget*> m_naoVigiadas;
    std::optional<QStringList> m_estado;
    bool m_ligada = false;
    // The connections to the controls go with this object, not with the window, whose controls outlive it a while.
    std::unique_ptr<QObject> m_contexto;
};

// The first input of a window in its tab order that can take the focus (a box, a list, a check box; not a
// button) gets it. After "Novo Cálculo" the focus would otherwise fall on the next button, "Sair", and Enter
// would close the window.
void FocaPrimeiraEntrada(QWidget* janela);

} // namespace quintara
