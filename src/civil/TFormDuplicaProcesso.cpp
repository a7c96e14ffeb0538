#include "TFormDuplicaProcesso.h"

#include "civil/ProcessoOps.h"
#include "db/Dataset.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace quintara {

TFormDuplicaProcesso::TFormDuplicaProcesso(const QString& identificacao, std::function<void()> atualiza,
                                           QWidget* parent)
    : QDialog(parent), m_identificacao(identificacao), m_atualiza(std::move(atualiza))
{
    setObjectName(QStringLiteral("FormDuplicaProcesso"));
    setWindowTitle(QStringLiteral("Ardentia - Duplicação de documentos"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* raiz = new QVBoxLayout(this);
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    auto* campos = new QGridLayout;
    raiz->addLayout(campos);

    EditOrigem = new QLineEdit(this);
    EditOrigem->setObjectName(QStringLiteral("EditOrigem"));
    EditOrigem->setReadOnly(true);
    EditOrigem->setFocusPolicy(Qt::NoFocus);
    EditOrigem->setMinimumWidth(240);
    campos->addWidget(new QLabel(QStringLiteral("Nro do documento de Origem "), this), 0, 0);
    campos->addWidget(EditOrigem, 0, 1);

    EditNovo = new QLineEdit(this);
    EditNovo->setObjectName(QStringLiteral("EditNovo"));
    EditNovo->setMaxLength(30);
    auto* novo = new QLabel(QStringLiteral("Nro do novo documento"), this);
    novo->setBuddy(EditNovo);
    campos->addWidget(novo, 1, 0);
    campos->addWidget(EditNovo, 1, 1);

    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: maroon; }"));
    Gauge->setRange(0, 0);
    raiz->addWidget(Gauge);
    Gauge->hide();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BitBtnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    BitBtnProcessar->setObjectName(QStringLiteral("BitBtnProcessar"));
    BitBtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BitBtnSair->setObjectName(QStringLiteral("BitBtnSair"));
    botoes->addWidget(BitBtnProcessar);
    botoes->addWidget(BitBtnSair);
    raiz->addLayout(botoes);
    connect(BitBtnProcessar, &QPushButton::clicked, this, &TFormDuplicaProcesso::processa);
    connect(BitBtnSair, &QPushButton::clicked, this, &QDialog::reject);
    KeyRules::instala(this);

    BusyGuard ampulheta;
    m_processo = std::make_unique<Dataset>(QStringLiteral("PROCESSO"));
    m_parcela = std::make_unique<Dataset>(QStringLiteral("PARCELA"));
    m_tabelasAbertas = AbreTabela(*m_processo) && AbreTabela(*m_parcela);
    if (m_tabelasAbertas) {
        m_parcela->setMasterLink(m_processo.get(), {QStringLiteral("Identificacao")});
        m_processo->findKey({m_identificacao});
    }
}

TFormDuplicaProcesso::~TFormDuplicaProcesso() = default;

int TFormDuplicaProcesso::exec()
{
    if (!m_tabelasAbertas)
        return QDialog::Rejected;
    return QDialog::exec();
}

void TFormDuplicaProcesso::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_tabelasAbertas) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    EditOrigem->setText(m_identificacao);
    EditNovo->setFocus(Qt::OtherFocusReason);
}

void TFormDuplicaProcesso::processa()
{
    const QString novo = EditNovo->text().trimmed();
    if (novo.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("Identificação do novo processo em branco !!"));
        EditNovo->setFocus(Qt::OtherFocusReason);
        return;
    }
    ResultadoDuplicacao r;
    {
        BusyGuard ampulheta(this);
        Gauge->setRange(0, std::max(1, ContaParcelas(m_identificacao)));
        Gauge->setValue(0);
        Gauge->show();
        // The case, its entries and its purges are copied in one transaction: all or nothing.
        r = DuplicaProcesso(m_identificacao, novo, [this](int feitos, int) {
            Gauge->setValue(std::min(feitos, Gauge->maximum()));
        });
    }
    if (r != ResultadoDuplicacao::Ok) {
        Gauge->hide();
        Gauge->setValue(0);
        Dialogs::instance().message(QStringLiteral("Novo Processo já existente ou erro de gravação !!"));
        EditNovo->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_processo->refresh();
    m_processo->findKey({m_identificacao});
    if (m_atualiza)
        m_atualiza();
    Dialogs::instance().message(QStringLiteral("Fim de processamento !!"));
    Gauge->hide();
    Gauge->setValue(0);
    BitBtnSair->setFocus(Qt::OtherFocusReason);
}

} // namespace quintara
