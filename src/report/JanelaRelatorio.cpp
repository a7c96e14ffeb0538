/*
 * Builds the report status dialog: a framed panel of four centred labels and a button, all in one
 * vertical layout. executa() runs the caller's work synchronously under BusyGuard, then rewrites
 * the fourth label and the button and marks the run as finished. Only after that can mouse moves
 * close the window, when that is enabled, either through the panel's event filter or through the
 * dialog's own handler.
 */
#include "JanelaRelatorio.h"
#include "ui/BusyGuard.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace quintara {

JanelaRelatorio::JanelaRelatorio(const QString& titulo, QWidget* pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("JanelaRelatorio"));
    setWindowTitle(titulo);
    m_painel = new QFrame(this);
    m_painel->setObjectName(QStringLiteral("Panel1"));
    m_painel->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(m_painel);
    // The last two labels start with the same text; executa puts the default printer's name in the
    // third and the end message in the fourth.
    const QString textos[4] = {QStringLiteral("Em Impressao"), QStringLiteral("Impressao dos calculos"),
                               QStringLiteral("Aguarde !!"), QStringLiteral("Aguarde !!")};
    for (int i = 0; i < 4; ++i) {
        m_linhas[i] = new QLabel(textos[i], m_painel);
        m_linhas[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_linhas[i]->setAlignment(Qt::AlignCenter);
        lay->addWidget(m_linhas[i]);
    }
    m_botao = new QPushButton(QStringLiteral("Cancelar Impressao"), m_painel);
    m_botao->setObjectName(QStringLiteral("BitBtnCancelar"));
    lay->addWidget(m_botao);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(m_painel);
    // The work runs inside executa(), so the button can only act once it is over.
    connect(m_botao, &QPushButton::clicked, this, &QDialog::close);
}

// n counts from 1, like the Label1 to Label4 object names; anything outside 1 to 4 gives null.
QLabel* JanelaRelatorio::linha(int n) const { return n >= 1 && n <= 4 ? m_linhas[n - 1] : nullptr; }

void JanelaRelatorio::executa(const std::function<void()>& trabalho)
{
    m_terminou = false;
    const QString impressora = QPrinterInfo::defaultPrinterName();
    // With no default printer the name is empty and "Aguarde !!" stays.
    if (!impressora.isEmpty())
        m_linhas[2]->setText(impressora);
    {
        // The block limits BusyGuard to the work; if trabalho throws, the lines below are skipped
        // and m_terminou stays false.
        BusyGuard espera;
        if (trabalho)
            trabalho();
    }
    m_linhas[3]->setText(QStringLiteral("Fim de Impressão !!"));
    m_botao->setText(QStringLiteral("Finaliza Tarefa"));
    m_terminou = true;
}

void JanelaRelatorio::setFechaAoMoverMouse(bool fecha)
{
    m_fechaAoMoverMouse = fecha;
    // Tracking is needed so moves arrive with no button held, on the dialog and on the panel that
    // covers it.
    setMouseTracking(fecha);
    m_painel->setMouseTracking(fecha);
    if (fecha)
        m_painel->installEventFilter(this);
    else
        m_painel->removeEventFilter(this);
}

bool JanelaRelatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_painel && evento->type() == QEvent::MouseMove && m_fechaAoMoverMouse && m_terminou)
        close();
    // The event is passed on, never consumed here.
    return QDialog::eventFilter(objeto, evento);
}

void JanelaRelatorio::mouseMoveEvent(QMouseEvent* evento)
{
    if (m_fechaAoMoverMouse && m_terminou)
        close();
    QDialog::mouseMoveEvent(evento);
}

} // namespace quintara
