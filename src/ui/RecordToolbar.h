#pragma once
#include "db/Dataset.h"
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace quintara {


// The toolbar of the data windows. Each button is enabled by the state of the table it follows:
// "browse" buttons while browsing, "edit" buttons (save, cancel) while editing or inserting, "always" buttons
// whatever the state. The window decides which table the toolbar follows (the table of the active page).
class RecordToolbar : public QWidget {
    Q_OBJECT
public:
    enum Policy { BrowseOnly, EditOnly, Always };
    struct Button {
        QString key;       // objectName of the button
        QString caption;
        Policy policy = BrowseOnly;
        QString hint;      // empty: the caption
        QKeySequence shortcut = {};
    };
    // The standard buttons, by key.
    static Button novo() { return {QStringLiteral("BotaoNovo"), QStringLiteral("&Novo"), BrowseOnly}; }
    static Button salvar() { return {QStringLiteral("BotaoSalvar"), QStringLiteral("&Salvar"), EditOnly}; }
    static Button excluir() { return {QStringLiteral("BotaoExcluir"), QStringLiteral("&Excluir"), BrowseOnly}; }
    static Button cancelar() { return {QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), EditOnly}; }
    static Button imprimir() { return {QStringLiteral("BotaoImprimir"), QStringLiteral("Imprimir"), BrowseOnly}; }
    static Button anterior(const QString& c = QStringLiteral("Anterior")) { return {QStringLiteral("BotaoAnterior"), c, BrowseOnly}; }
    static Button proximo(const QString& c = QStringLiteral("Próximo")) { return {QStringLiteral("BotaoProximo"), c, BrowseOnly}; }
    static Button primeiro(const QString& c = QStringLiteral("Primeiro")) { return {QStringLiteral("BotaoPrimeiro"), c, BrowseOnly}; }
    static Button ultimo(const QString& c = QStringLiteral("Último")) { return {QStringLiteral("BotaoUltimo"), c, BrowseOnly}; }
    static Button sair() { return {QStringLiteral("BotaoSair"), QStringLiteral("Sair"), BrowseOnly}; }

    explicit RecordToolbar(const QList<Button>& buttons, QWidget* parent = nullptr);

    QToolButton* button(const QString& key) const { return m_buttons.value(key); }
    // Follows this table's state from now on (nullptr: stop following; the buttons keep their state).
    void follow(Dataset* ds);
    Dataset* followed() const { return m_ds; }
    // Sets the buttons as for a browsing (false) or editing (true) table.
    void applyState(bool editing);
    // A button whose action is not there yet (or not allowed) stays disabled whatever the state.
    void setAvailable(const QString& key, bool available);
    bool isAvailable(const QString& key) const { return !m_unavailable.contains(key); }
    // Wires the standard buttons (new, save, delete, cancel, moves) to the table that `current` returns at the
    // moment of the click; nullptr from it means the buttons do nothing.
    void wireStandard(std::function<Dataset*()> current);
    // What a window does itself in place of the table's own append, post or delete (empty: the table's own).
    struct StandardActions {
        std::function<void()> novo, salvar, excluir;
    };
    // New, save, delete, cancel and the moves: the keys every data window handles the same way.
    static bool isStandard(const QString& key);
    // Applies a standard key to `ds`; a missing or closed table takes no action. False for any other key, so the
    // window can handle its own buttons.
    static bool applyStandard(const QString& key, Dataset* ds, const StandardActions& own = {});
    // Large buttons: the standard buttons get the style's standard pictures above their captions.
    void mostraIcones();

Q_SIGNALS:
    void clicked(const QString& key);

private:
    QHash<QString, QToolButton*> m_buttons;
    QHash<QString, Policy> m_policy;
    QSet<QString> m_unavailable;
    bool m_editing = false;
    QPointer<Dataset> m_ds;
    QMetaObject::Connection m_conn;
};

} // namespace quintara
