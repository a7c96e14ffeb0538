#include "EsperaCancelavel.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace quintara {

EsperaCancelavel::EsperaCancelavel(const QString& texto, QWidget* pai) : m_texto(texto), m_pai(pai)
{
    m_relogio.start();
}

EsperaCancelavel::~EsperaCancelavel()
{
    delete m_dialogo;
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

bool EsperaCancelavel::continua()
{
    if (!m_dialogo && m_relogio.elapsed() >= ApareceAposMs) {
        m_dialogo = new QProgressDialog(m_texto, QString(), 0, 0, m_pai ? m_pai->window() : nullptr);
        m_dialogo->setObjectName(QStringLiteral("EsperaCancelavel"));
        m_dialogo->setWindowTitle(QStringLiteral("Aguarde"));
        auto* botao = new QPushButton(QStringLiteral("Cancelar"));
        botao->setObjectName(QStringLiteral("BotaoCancelar"));
        m_dialogo->setCancelButton(botao);
        // Modal for the whole program: nothing else may start while this waits.
        m_dialogo->setWindowModality(Qt::ApplicationModal);
        m_dialogo->setAutoClose(false);
        m_dialogo->setAutoReset(false);
        m_dialogo->setMinimumDuration(0);
        QObject::connect(m_dialogo, &QProgressDialog::canceled, m_dialogo, [this] { m_cancelada = true; });
        m_dialogo->show();
        // The callers wait under the hourglass; the button is to be clicked.
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_cursor = true;
    }
    // Before the dialog is up nothing guards the windows below: only painting and timers then.
    QApplication::processEvents(m_dialogo ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 50);
    return !m_cancelada;
}

} // namespace quintara
