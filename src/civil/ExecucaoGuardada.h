#pragma once
// What a calculation window's last run was computed from. A printed or exported document states the run the user
// saw: after a run that succeeded the window notes the state of every input control it holds (box texts, list
// choices, check and radio boxes, and the values given to vigia, such as the chosen case and table). Before a
// report or export the window asks vigente(): when any input differs from the run's state a page would mix two
// states, so the user is told to calculate again and nothing is printed.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace quintara {

class ExecucaoGuardada {
public:
    explicit ExecucaoGuardada(QWidget* janela) : m_janela(janela) {}

    void guarda() { m_estado = estadoDasEntradas(); }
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

    static QString textoAlterada()
    {
        return QStringLiteral("Os dados foram alterados depois do cálculo. Calcule novamente.");
    }

private:
    QStringList estadoDasEntradas() const;

    QWidget* m_janela;
    QList<std::function<QString()>> m_vigias;
    QList<QWidget*> m_naoVigiadas;
    std::optional<QStringList> m_estado;
};

} // namespace quintara
