#pragma once
#include <QHash>
#include <QMainWindow>

class QLabel;
class QMdiArea;
class QToolBox;
class QToolButton;

namespace quintara {

// The main window: an MDI frame with the side group bar from which every module window is opened.
class TFormMenu : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: where "macos.SKN" and the manual are looked up (the executable's folder by default).
    explicit TFormMenu(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~TFormMenu() override;

    // False when the creation failed (the skin file is missing): the program must end.
    bool criadoComSucesso() const { return m_ok; }

    QMdiArea* mdiArea() const { return m_mdi; }
    QToolButton* item(const QString& text) const { return m_items.value(text); }
    QLabel* labelUsuario() const { return m_labelUsuario; }
    QLabel* panel3() const { return m_panel3; }

    // Shows the window at the start of the program: maximised on the available screen.
    void mostra();
    // What the activation handler does (also called by tests).
    void formActivate();
    // Runs a group-bar item as a click would.
    void executaItem(const QString& text);
    // The user's name in the status bar.
    void atualizaUsuario();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildGroupBar();
    void addGroup(const QString& title, const QStringList& items, const QStringList& hidden);
    bool recusaComJanelasAbertas();
    void atualizaHora();
    void abreManual();
    void atualizaIndices();

    QString m_folder;
    bool m_ok = true;
    bool m_primeiraAtivacao = true;
    QMdiArea* m_mdi = nullptr;
    QToolBox* m_groupBar = nullptr;
    QLabel* m_panel3 = nullptr;
    QLabel* m_labelUsuario = nullptr;
    QHash<QString, QToolButton*> m_items;
};

// Contact texts of the maker (report footer, main window labels, addresses); kept in the settings file.
namespace Contato {
QString site();
QString email();
QString telefone();
QString rodapeRelatorio();
QString enderecoVideoAulas();
QString servidorIndices();
} // namespace Contato

} // namespace quintara
