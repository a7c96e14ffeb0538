#include "TAtualizaQuintara.h"

#include "ClienteIndices.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace quintara {

TAtualizaQuintara::TAtualizaQuintara(QWidget* janelaPrincipal)
    : QWidget(janelaPrincipal, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AtualizaQuintara"));
    setWindowTitle(QStringLiteral("Atualiza Quintara"));
    // The run must not be started again from the menu while it goes on.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(365, 109);

    m_label1 = new QLabel(QStringLiteral("Aguarde .. . .."), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(27);
    m_label1->setFont(f);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setGeometry(6, 4, 353, 36);

    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    QFont negrito = font();
    negrito.setBold(true);
    m_label2->setFont(negrito);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setGeometry(6, 46, 353, 20);

    m_gauge1 = new QProgressBar(this);
    m_gauge1->setObjectName(QStringLiteral("Gauge1"));
    m_gauge1->setOrientation(Qt::Horizontal);
    m_gauge1->setGeometry((365 - 233) / 2, 76, 233, 17);
    m_gauge1->setRange(0, DownloadIndices::NumeroPassos - 1);
    m_gauge1->setValue(0);

    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    m_cancelar->setGeometry(303, 73, 58, 23);
    m_cancelar->setEnabled(false);
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        if (m_cliente)
            m_cliente->cancela();
        m_cancelar->setEnabled(false);
    });

    // Centred over the main window (or the screen when there is none).
    const QRect sobre = janelaPrincipal ? janelaPrincipal->window()->frameGeometry()
                                        : (screen() ? screen()->availableGeometry() : QRect(0, 0, 365, 109));
    move(sobre.center() - QPoint(width() / 2, height() / 2));
}

bool TAtualizaQuintara::event(QEvent* e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    return r;
}

void TAtualizaQuintara::formActivate()
{
    // Its own message boxes reactivate the window; the run happens once.
    if (!m_primeiraAtivacao)
        return;
    m_primeiraAtivacao = false;
    lertabelas();
}

void TAtualizaQuintara::lertabelas()
{
    m_gauge1->setRange(0, DownloadIndices::NumeroPassos - 1);
    m_gauge1->setValue(0);
    ClienteIndices cliente(Contato::servidorIndices());
    QString erro;
    if (!cliente.valido(&erro)) {
        Dialogs::instance().message(erro, MsgIcon::Error);
        return;
    }
    // The window is modal: while it waits for the server only its cancel button is heard.
    cliente.setCancelavel(true);
    m_cliente = &cliente;
    m_cancelar->setEnabled(true);
    m_resumo = DownloadIndices::lertabelas(cliente, [this](int indice, const DownloadIndices::Passo& passo) {
        // The gauge's maximum is one less than the number of steps: it is full from the next-to-last step on.
        m_gauge1->setValue(qMin(indice + 1, m_gauge1->maximum()));
        m_label2->setText(passo.textoProgresso());
        m_label2->repaint();
        m_gauge1->repaint();
        Q_EMIT passoMostrado(indice);
    });
    m_cliente = nullptr;
    m_cancelar->setEnabled(false);
}

DownloadIndices::Resumo AtualizaIndices(QWidget* janelaPrincipal)
{
    if (!janelaPrincipal && mainMdiArea())
        janelaPrincipal = mainMdiArea()->window();
    TAtualizaQuintara janela(janelaPrincipal);
    janela.show();
    janela.raise();
    janela.activateWindow();
    // The activation normally starts the run; where the platform does not activate windows, start it here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    janela.formActivate();
    return janela.resumo();
}

void registraAtualizaIndices()
{
    MenuRegistry::registerModal(QStringLiteral("#AtualizaIndices"), [] { AtualizaIndices(); });
}

} // namespace quintara
