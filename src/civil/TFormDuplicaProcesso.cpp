/*
 * Shows the source case's identifier, takes a new one and copies the case with its entries under
 * it through DuplicaProcesso, with a progress bar that advances as entries are copied. The
 * constructor builds the two boxes, opens the case and entry tables, links the entries to their
 * case and moves to the source case. mostrada fills the read-only source box once the window is
 * shown. processa checks the new identifier, runs the copy, re-reads the cases and calls the
 * register's refresh callback.
 */
#include "TFormDuplicaProcesso.h"

#include "calculo/ProcessoOps.h"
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
    : JanelaProcessamento(identificacao, std::move(atualiza), parent)
{
    setObjectName(QStringLiteral("FormDuplicaProcesso"));
    setWindowTitle(QStringLiteral("Ardentia - Duplicação de documentos"));

    QGridLayout* campos = iniciaQuadro();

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

    terminaQuadro();

    BusyGuard ampulheta;
    m_processo = std::make_unique<Dataset>(QStringLiteral("PROCESSO"));
    m_parcela = std::make_unique<Dataset>(QStringLiteral("PARCELA"));
    // The entry table is opened only when the case table opened first; the flag is true only when
    // both opened.
    m_tabelasAbertas = AbreTabela(*m_processo) && AbreTabela(*m_parcela);
    if (m_tabelasAbertas) {
        // Entries follow the current case through Identificacao, so moving the case cursor changes
        // the entries the table shows.
        m_parcela->setMasterLink(m_processo.get(), {QStringLiteral("Identificacao")});
        m_processo->findKey({m_identificacao});
    }
}

TFormDuplicaProcesso::~TFormDuplicaProcesso() = default;

void TFormDuplicaProcesso::mostrada()
{
    EditOrigem->setText(m_identificacao);
    EditNovo->setFocus(Qt::OtherFocusReason);
}

void TFormDuplicaProcesso::processa()
{
    // Surrounding blanks are dropped, so an identifier typed as only spaces counts as blank and
    // stops here.
    const QString novo = EditNovo->text().trimmed();
    if (novo.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("Identificação do novo processo em branco !!"));
        EditNovo->setFocus(Qt::OtherFocusReason);
        return;
    }
    ResultadoDuplicacao r;
    {
        // The hourglass lives only inside this block, so it is gone before any of the messages
        // below appear.
        BusyGuard ampulheta(this);
        // The bar's maximum is the source's entry count; the callback passes on the done count and
        // ignores the total it is given.
        iniciaProgresso(ContaParcelas(m_identificacao));
        // The case, its entries and its purges are copied in one transaction: all or nothing.
        r = DuplicaProcesso(m_identificacao, novo, [this](int feitos, int) {
            avancaProgresso(feitos);
        });
    }
    // The typed identifier is kept and its box regains the focus, so the user can correct it and
    // run again.
    if (r != ResultadoDuplicacao::Ok) {
        terminaProgresso();
        Dialogs::instance().message(QStringLiteral("Novo Processo já existente ou erro de gravação !!"));
        EditNovo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The re-read brings in the new case; the cursor is then put back on the source case, not the
    // copy.
    m_processo->refresh();
    m_processo->findKey({m_identificacao});
    if (m_atualiza)
        m_atualiza();
    Dialogs::instance().message(QStringLiteral("Fim de processamento !!"));
    terminaProgresso();
    BitBtnSair->setFocus(Qt::OtherFocusReason);
}

} // namespace quintara
