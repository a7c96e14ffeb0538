#pragma once
// A wait the user can end: while a helper program works (the .xls reader), the window keeps painting and, after a
// moment, a small dialog says what is being done and offers "Cancelar".

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace quintara {

class EsperaCancelavel {
public:
    // `texto`: what is being done ("Lendo a planilha ..."). The dialog (object name "EsperaCancelavel", its button
    // "BotaoCancelar") shows only once the wait passes ApareceAposMs.
    EsperaCancelavel(const QString& texto, QWidget* pai = nullptr);
    ~EsperaCancelavel();
    EsperaCancelavel(const EsperaCancelavel&) = delete;
    EsperaCancelavel& operator=(const EsperaCancelavel&) = delete;

    // Called while waiting, a few times a second: handles the events that came meanwhile (no typing or clicking
    // reaches the windows below, before the dialog shows or after) and says whether to go on.
    bool continua();
    bool cancelada() const { return m_cancelada; }

    static constexpr int ApareceAposMs = 400;

private:
    QString m_texto;
    QPointer<QWidget> m_pai;
    QProgressDialog* m_dialogo = nullptr;
    QElapsedTimer m_relogio;
    bool m_cancelada = false;
    bool m_cursor = false;
};

} // namespace quintara
