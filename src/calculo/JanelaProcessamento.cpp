/*
 * Builds the shared frame of the processing dialogs and drives the gauge of a run. The constructor
 * only fixes the window. A subclass then calls iniciaQuadro to get the grid for its own boxes and
 * fills it. It then calls terminaQuadro, which adds the hidden gauge and the two buttons under
 * them. During processa the subclass calls iniciaProgresso, avancaProgresso and terminaProgresso
 * in that order. While m_tabelasAbertas is false, exec returns Rejected without showing, and any
 * other showing is rejected at once, so mostrada runs only for windows whose tables are open.
 */
#include "JanelaProcessamento.h"

#include "ui/KeyRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quintara {

JanelaProcessamento::JanelaProcessamento(const QString& identificacao, std::function<void()> atualiza,
                                         QWidget* parent)
    : QDialog(parent), m_identificacao(identificacao), m_atualiza(std::move(atualiza))
{
    setModal(true);
    // A fixed dialog with only the system-menu icon.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

JanelaProcessamento::~JanelaProcessamento() = default;

QGridLayout* JanelaProcessamento::iniciaQuadro()
{
    // The layout is installed on the dialog itself, and terminaQuadro appends to m_raiz, so
    // iniciaQuadro must run first. SetFixedSize keeps the window at its layout's size.
    m_raiz = new QVBoxLayout(this);
    m_raiz->setSizeConstraint(QLayout::SetFixedSize);
    auto* campos = new QGridLayout;
    m_raiz->addLayout(campos);
    return campos;
}

void JanelaProcessamento::terminaQuadro()
{
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: maroon; }"));
    // A 0..0 range is Qt's busy mode; it lasts only until iniciaProgresso sets a real range.
    Gauge->setRange(0, 0);
    Gauge->setValue(0);
    m_raiz->addWidget(Gauge);
    Gauge->hide();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BitBtnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    BitBtnProcessar->setObjectName(QStringLiteral("BitBtnProcessar"));
    BitBtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BitBtnSair->setObjectName(QStringLiteral("BitBtnSair"));
    botoes->addWidget(BitBtnProcessar);
    botoes->addWidget(BitBtnSair);
    m_raiz->addLayout(botoes);

    // Goes through a lambda so that the subclass's override of the pure virtual processa is
    // called.
    connect(BitBtnProcessar, &QPushButton::clicked, this, [this] { processa(); });
    connect(BitBtnSair, &QPushButton::clicked, this, &QDialog::reject);

    KeyRules::instala(this);
}

void JanelaProcessamento::iniciaProgresso(int maximo)
{
    // A maximum of 0 or less becomes 1, so a run with no items never falls back into the 0..0 busy
    // mode: iniciaProgresso(0) gives 0..1.
    Gauge->setRange(0, std::max(1, maximo));
    Gauge->setValue(0);
    Gauge->show();
}

void JanelaProcessamento::avancaProgresso(int feitos)
{
    // Clamped to the maximum: 120 done on a 0..100 gauge shows 100.
    Gauge->setValue(std::min(feitos, Gauge->maximum()));
}

void JanelaProcessamento::terminaProgresso()
{
    Gauge->hide();
    Gauge->setValue(0);
}

int JanelaProcessamento::exec()
{
    if (!m_tabelasAbertas)
        return QDialog::Rejected;
    return QDialog::exec();
}

void JanelaProcessamento::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_tabelasAbertas) {
        // Rejection waits for the next pass of the event loop rather than running while the show
        // is still under way; mostrada is skipped.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    mostrada();
}

} // namespace quintara
