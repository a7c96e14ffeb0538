/*
 * Builds a row of text-only tool buttons from a list of button descriptions and keeps each
 * button's enabled state tied to whether a followed Dataset is editing. The buttons are kept by
 * key together with their policy, and applyState walks them and enables each one by that policy,
 * with keys marked unavailable always disabled. follow moves the stateChanged connection to the
 * new table and applies its state at once. A click is sent on as clicked(key), and wireStandard
 * and applyStandard turn the standard keys into calls on a table, using a window's own action for
 * new, save and delete when it gives one.
 */
#include "RecordToolbar.h"
#include "db/Dataset.h"

#include <QHBoxLayout>
#include <QStyle>

namespace quintara {

RecordToolbar::RecordToolbar(const QList<Button>& buttons, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BarraFerramentas"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(1);
    setStyleSheet(QStringLiteral("QToolButton { padding: 2px 3px; }"));
    for (const Button& b : buttons) {
        auto* tb = new QToolButton(this);
        tb->setObjectName(b.key);
        tb->setText(b.caption);
        // The mnemonic marker is stripped for the tooltip, so "&Salvar" shows as "Salvar".
        tb->setToolTip(b.hint.isEmpty() ? QString(b.caption).remove(QLatin1Char('&')) : b.hint);
        tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Each button keeps the width of its caption; a narrow window never clips a caption.
        tb->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The minimum width is the caption's width without the '&' plus 12 pixels.
        tb->setMinimumWidth(tb->fontMetrics().horizontalAdvance(QString(b.caption).remove(QLatin1Char('&'))) + 12);
        if (!b.shortcut.isEmpty())
            tb->setShortcut(b.shortcut);
        lay->addWidget(tb);
        m_buttons.insert(b.key, tb);
        m_policy.insert(b.key, b.policy);
        // The key is captured by value, so each button's lambda sends its own key after the loop
        // has moved on.
        connect(tb, &QToolButton::clicked, this, [this, key = b.key] { Q_EMIT clicked(key); });
    }
    lay->addStretch();
    // Until follow is called, the buttons are set as for a browsing table: BrowseOnly and Always
    // buttons are enabled, EditOnly buttons are disabled.
    applyState(false);
}

void RecordToolbar::follow(Dataset* ds)
{
    // The old connection is dropped first, so a table no longer followed cannot change the
    // buttons; with a null ds, applyState is not called and the buttons keep their last state.
    if (m_conn)
        disconnect(m_conn);
    m_ds = ds;
    if (ds) {
        // m_ds is a QPointer, so if the table is destroyed it reads null and the buttons are set
        // as for browsing.
        m_conn = connect(ds, &Dataset::stateChanged, this, [this] { applyState(m_ds && m_ds->isEditing()); });
        applyState(ds->isEditing());
    }
}

void RecordToolbar::applyState(bool editing)
{
    m_editing = editing;
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        // Unavailability overrides the policy: such a button stays disabled whether the table is
        // browsing or editing.
        if (m_unavailable.contains(it.key())) {
            it.value()->setEnabled(false);
            continue;
        }
        switch (m_policy.value(it.key())) {
        case BrowseOnly: it.value()->setEnabled(!editing); break;
        case EditOnly: it.value()->setEnabled(editing); break;
        case Always: it.value()->setEnabled(true); break;
        }
    }
}

void RecordToolbar::setAvailable(const QString& key, bool available)
{
    if (available)
        m_unavailable.remove(key);
    else
        m_unavailable.insert(key);
    // The buttons are set again from the last known state, so the change shows now rather than at
    // the table's next state change.
    applyState(m_editing);
}

void RecordToolbar::wireStandard(std::function<Dataset*()> current)
{
    // current is called at each click, not now, so the table acted on can change with the window's
    // active page. Keys that are not standard are left to the window's own handlers of clicked.
    connect(this, &RecordToolbar::clicked, this, [current](const QString& key) {
        if (isStandard(key))
            applyStandard(key, current());
    });
}

bool RecordToolbar::isStandard(const QString& key)
{
    // Imprimir and Sair are not in this set, so each window handles them itself.
    static const QSet<QString> padrao = {
        QStringLiteral("BotaoNovo"),     QStringLiteral("BotaoSalvar"),   QStringLiteral("BotaoExcluir"),
        QStringLiteral("BotaoCancelar"), QStringLiteral("BotaoAnterior"), QStringLiteral("BotaoProximo"),
        QStringLiteral("BotaoPrimeiro"), QStringLiteral("BotaoUltimo"),
    };
    return padrao.contains(key);
}

bool RecordToolbar::applyStandard(const QString& key, Dataset* ds, const StandardActions& own)
{
    if (!isStandard(key))
        return false;
    // A standard key still counts as handled when there is no open table, so the caller does
    // nothing else with it.
    if (!ds || !ds->isOpen())
        return true;
    // The window's own action, when it has one, stands in for the table's.
    const auto faz = [](const std::function<void()>& propria, auto&& daTabela) {
        if (propria)
            propria();
        else
            daTabela();
    };
    // Only novo, salvar and excluir can be replaced by the window's own action; cancel and the
    // moves always go straight to the table.
    if (key == QLatin1String("BotaoNovo"))
        faz(own.novo, [ds] { ds->append(); });
    else if (key == QLatin1String("BotaoSalvar"))
        faz(own.salvar, [ds] { ds->post(); });
    else if (key == QLatin1String("BotaoExcluir"))
        faz(own.excluir, [ds] { ds->deleteRecord(); });
    else if (key == QLatin1String("BotaoCancelar"))
        ds->cancel();
    else if (key == QLatin1String("BotaoAnterior"))
        ds->prior();
    else if (key == QLatin1String("BotaoProximo"))
        ds->next();
    else if (key == QLatin1String("BotaoPrimeiro"))
        ds->first();
    else if (key == QLatin1String("BotaoUltimo"))
        ds->last();
    return true;
}

void RecordToolbar::mostraIcones()
{
    // Only these six keys get pictures; a key the toolbar was not built with is skipped.
    static const QList<QPair<QString, QStyle::StandardPixmap>> icones = {
        {QStringLiteral("BotaoNovo"), QStyle::SP_FileIcon},
        {QStringLiteral("BotaoSalvar"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("BotaoCancelar"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("BotaoExcluir"), QStyle::SP_TrashIcon},
        {QStringLiteral("BotaoImprimir"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("BotaoSair"), QStyle::SP_DialogCloseButton},
    };
    for (const auto& [chave, icone] : icones) {
        QToolButton* b = button(chave);
        if (!b)
            continue;
        b->setIcon(style()->standardIcon(icone));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The button is at least 64 by 48 pixels, with the caption under the 24-pixel icon.
        b->setMinimumSize(64, 48);
    }
}

} // namespace quintara
