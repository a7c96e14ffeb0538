/*
 * Builds the program's main window: a side group bar of tool buttons next to an MDI area, and a
 * status bar with the date panel, the user's name and the contact texts. Each button click goes to
 * executaItem. That method handles the fixed items itself (closing, manual, video lessons, backup,
 * repair, updates) and hands any other text to MenuRegistry, either as a child window or as a
 * modal dialog. The window stays disabled until formActivate has run once, on the first activation
 * or else just after the first showing. On closing, every open child is asked to resolve its
 * pending edits before any of them is closed.
 */
#include "TFormMenu.h"
#include "Manual.h"
#include "MenuRegistry.h"

#include "core/DadosUsuario.h"
#include "core/Formato.h"
#include "db/Settings.h"
#include "report/ModoImpressao.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/PendenciasAoFechar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QNetworkInformation>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quintara {

// Each contact text is asked of Settings on every call, falling back to the built-in default when
// the key gives nothing.
QString Contato::site() { return Settings::value(QStringLiteral("Contato/Site"), QStringLiteral("www.ardentia.com.br")).toString(); }
QString Contato::email() { return Settings::value(QStringLiteral("Contato/Email"), QStringLiteral("suporte@ardentia.com.br")).toString(); }
QString Contato::telefone() { return Settings::value(QStringLiteral("Contato/Telefone"), QStringLiteral("(11) 3000-0000")).toString(); }
QString Contato::rodapeRelatorio()
{
    // The footer is composed from the site and telephone as they stand at the call; the
    // constructor copies it into AppState only once.
    return QStringLiteral("Ardentia - %1 - Fones: %2").arg(site(), telefone());
}
QString Contato::enderecoVideoAulas()
{
    return Settings::value(QStringLiteral("Contato/VideoAulas"), QStringLiteral("https://www.ardentia.com.br/videoaulas")).toString();
}
QString Contato::servidorIndices()
{
    // The base address for the index download is kept under its own settings group, apart from the
    // contact keys.
    return Settings::value(QStringLiteral("Servidor/Indices"), QStringLiteral("https://www.ardentia.com.br")).toString();
}

namespace {
// Turns a menu text into an object name. The text is decomposed (NFD), so an accented letter
// becomes its ASCII base plus a non-spacing mark. ASCII letters and digits are kept, the first of
// each word in capitals, and marks are skipped without breaking the word. For example, "Vídeo
// Aulas" gives "ItemVideoAulas" and "F. G. T. S" gives "ItemFGTS".
QString objectNameFor(const QString& text)
{
    QString d = text.normalized(QString::NormalizationForm_D);
    QString out = QStringLiteral("Item");
    bool up = true;
    for (QChar c : d) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            out += up ? c.toUpper() : c;
            up = false;
        } else if (c.category() != QChar::Mark_NonSpacing) {
            up = true;
        }
    }
    return out;
}

// Text for the date panel's hint: the date in long form through FormatDateTime, then a second line
// with the time.
QString dataLonga(const QDateTime& now)
{
    return FormatDateTime(QStringLiteral("dddd \",\" dd \" de \" mmmm \" de \" yyyy"), now) +
           QStringLiteral("\nHora: ") + TimeToStr(now.time());
}
} // namespace

// An empty programFolder means the executable's folder, so the skin file and the manual are looked
// up beside the program unless the caller names another folder.
TFormMenu::TFormMenu(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_folder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    setObjectName(QStringLiteral("FormMenu"));
    setWindowTitle(QStringLiteral("Cálculo"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    resize(1020, 680);
    move(2, 2);

    // The skin file must be beside the program; its content is not read.
    if (!QFileInfo::exists(m_folder + QStringLiteral("/macos.SKN"))) {
        Dialogs::instance().message(QStringLiteral("Erro ao Carregar Skin do Programa, não poderá ser Executado"),
                                    MsgIcon::Error);
        // The constructor stops here with no widgets built: m_mdi, m_panel3 and the labels stay
        // null, and formActivate returns early because m_ok is false.
        m_ok = false;
        return;
    }
    // The footer is published through AppState for readers elsewhere; later changes to the setting
    // do not reach this copy.
    AppState::instance().RodapeRelatorio = Contato::rodapeRelatorio();

    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("RzSplitter2"));
    m_groupBar = new QToolBox(splitter);
    m_groupBar->setObjectName(QStringLiteral("RzGroupBar1"));
    m_groupBar->setMinimumWidth(201);
    m_groupBar->setMaximumWidth(260);
    m_mdi = new QMdiArea(splitter);
    m_mdi->setObjectName(QStringLiteral("AreaMDI"));
    // A child larger than the room left (a small screen) can still be scrolled to.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* picture = new QLabel(m_mdi);
    picture->setObjectName(QStringLiteral("Image1"));
    splitter->addWidget(m_groupBar);
    splitter->addWidget(m_mdi);
    // Only the MDI side grows with the window; the group bar stays between its 201 and 260 pixel
    // limits.
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    // The MDI area is published through a shared slot so that other code can reach it; the
    // destructor clears the slot only while it still holds this area.
    mdiAreaSlot() = m_mdi;
    buildGroupBar();

    // The index copy tool has a button that is never shown: only code reaches it.
    auto* button1 = new QPushButton(QStringLiteral("Button1"), this);
    button1->setObjectName(QStringLiteral("Button1"));
    button1->hide();
    connect(button1, &QPushButton::clicked, this, [] {
        if (auto run = MenuRegistry::modal(QStringLiteral("#MigraMysql")))
            run();
    });

    // The filter lets eventFilter refresh the hint at each tooltip request.
    m_panel3 = new QLabel(this);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    m_panel3->setMinimumWidth(80);
    m_panel3->installEventFilter(this);
    m_labelUsuario = new QLabel(this);
    m_labelUsuario->setObjectName(QStringLiteral("LabelUsuario"));
    m_labelUsuario->setAlignment(Qt::AlignCenter);
    auto* contato = new QLabel(QStringLiteral("%1  %2  %3").arg(Contato::site(), Contato::email(), Contato::telefone()), this);
    contato->setObjectName(QStringLiteral("LabelContato"));
    statusBar()->addWidget(m_panel3);
    // The user label takes the stretch, so the date panel stays at the left and the contact texts
    // at the right.
    statusBar()->addWidget(m_labelUsuario, 1);
    statusBar()->addPermanentWidget(contato);
    statusBar()->setFixedHeight(25);

    setEnabled(false);   // enabled at the first activation
}

TFormMenu::~TFormMenu()
{
    // If another area has since been put in the slot, it is left as it is.
    if (mdiAreaSlot() == m_mdi)
        mdiAreaSlot() = nullptr;
}

void TFormMenu::mostra()
{
    // The windows of the modules need the whole screen of a small laptop.
    showMaximized();
}

void TFormMenu::buildGroupBar()
{
    // The last argument names items that are built but hidden; they still get buttons in m_items,
    // so item() and executaItem reach them.
    addGroup(QStringLiteral("Procedimentos"), {QStringLiteral("Índices"), QStringLiteral("Processos"), QStringLiteral("Cálculos")}, {});
    addGroup(QStringLiteral("Manutenção"),
             {QStringLiteral("Preferências"), QStringLiteral("Recibos"), QStringLiteral("Boleto"),
              QStringLiteral("Efetuar Backup"), QStringLiteral("Retornar Backup"), QStringLiteral("Reparar Tabelas"),
              QStringLiteral("Atualizar Quintara"), QStringLiteral("Atualiza Índices"), QStringLiteral("Sair")},
             {QStringLiteral("Reparar Tabelas")});
    addGroup(QStringLiteral("Ajuda"), {QStringLiteral("Manual"), QStringLiteral("Vídeo Aulas")}, {});
    addGroup(QStringLiteral("Cálculo Rápido"),
             {QStringLiteral("Correção de Débitos"), QStringLiteral("Cardeneta Poupança"), QStringLiteral("Financiamento"),
              QStringLiteral("Calc. Previdenciário"), QStringLiteral("Condomínio"), QStringLiteral("Contrato de Leasing"),
              QStringLiteral("F. G. T. S")},
             {QStringLiteral("Correção de Débitos")});
    // The group "Financiamento" of the menu is not shown and has no actions.
}

// Each item becomes a flat text button on a page of the tool box. Sair, Manual and Vídeo Aulas are
// always enabled. The five items handled inside executaItem are enabled when MenuRegistry has
// their '#' key, and any other item when it has the item's own text.
void TFormMenu::addGroup(const QString& title, const QStringList& items, const QStringList& hidden)
{
    auto* page = new QWidget(m_groupBar);
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    for (const QString& text : items) {
        auto* b = new QToolButton(page);
        b->setObjectName(objectNameFor(text));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setAutoRaise(true);
        // Items whose window is not part of the program yet stay disabled.
        static const QHash<QString, QString> internalKeys = {
            {QStringLiteral("Efetuar Backup"), QStringLiteral("#Backup")},
            {QStringLiteral("Retornar Backup"), QStringLiteral("#Backup")},
            {QStringLiteral("Reparar Tabelas"), QStringLiteral("#Reparar")},
            {QStringLiteral("Atualiza Índices"), QStringLiteral("#AtualizaIndices")},
            {QStringLiteral("Atualizar Quintara"), QStringLiteral("#AtualizarPrograma")},
        };
        const bool alwaysThere = text == QLatin1String("Sair") || text == QLatin1String("Manual") ||
                                 text == QStringLiteral("Vídeo Aulas");
        const bool registered = alwaysThere || MenuRegistry::has(internalKeys.value(text, text));
        b->setEnabled(registered);
        b->setVisible(!hidden.contains(text));
        lay->addWidget(b);
        // Keyed by item text: a text repeated in another group would replace the earlier button in
        // this map.
        m_items.insert(text, b);
        // The text is captured by value, so a click runs the same dispatch as a call to
        // executaItem from code.
        connect(b, &QToolButton::clicked, this, [this, text] { executaItem(text); });
    }
    lay->addStretch();
    m_groupBar->addItem(page, title);
}

bool TFormMenu::eventFilter(QObject* o, QEvent* e)
{
    // The hint of the date panel shows the date and time of the moment it is asked for.
    if (o == m_panel3 && e->type() == QEvent::ToolTip)
        atualizaHora();
    // The event is never consumed, so the tooltip then shows the refreshed text.
    return QMainWindow::eventFilter(o, e);
}

bool TFormMenu::event(QEvent* e)
{
    // Every activation runs formActivate; after the first one it only switches the print mode back
    // to preview.
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    // Without a window manager (or when the system never hands the focus over) no activation arrives; the
    // window must not stay disabled, so its first showing counts as the first activation.
    if (e->type() == QEvent::Show && m_primeiraAtivacao)
        QTimer::singleShot(0, this, [this] {
            // Queued until the show has finished. If activateWindow already brought an activation,
            // the flag is false by now and formActivate is not run a second time.
            activateWindow();
            if (m_primeiraAtivacao)
                formActivate();
        });
    return QMainWindow::event(e);
}

void TFormMenu::closeEvent(QCloseEvent* e)
{
    // Every open window settles its pending edit first, as closing it alone does (the registers ask whether to
    // save); a window that stays open (a save that failed) keeps the program open, so nothing typed is lost.
    // All of them are asked before any closes: "Cancelar" in one keeps every window as it was.
    if (m_mdi) {
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (auto* p = dynamic_cast<PendenciasAoFechar*>(sub->widget()); p && !p->resolvePendencias()) {
                e->ignore();
                return;
            }
        // A child may still refuse to close by its own handling; the second pass looks for any
        // that stayed visible.
        m_mdi->closeAllSubWindows();
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (sub->isVisible()) {
                e->ignore();
                return;
            }
    }
    QMainWindow::closeEvent(e);
}

void TFormMenu::formActivate()
{
    AppState& s = AppState::instance();
    ModoImpressao::defineExportaPdf(false);   // back on the main window: reports preview again
    // What follows runs once, on the first activation, and never when creation failed, because the
    // panels do not exist then.
    if (!m_primeiraAtivacao || !m_ok)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The panel shows the short date; the hint holds the long form and is refreshed on each hover.
    m_panel3->setText(DateToStr(now.date()));
    m_panel3->setToolTip(dataLonga(now));
    s.TituloSistema = QStringLiteral("Cálculo e atualização de valores");
    atualizaUsuario();
    // The current directory at the first activation is remembered so that the backup item can
    // restore it afterwards.
    s.DiretorioInicial = QDir::currentPath();
    setEnabled(true);
    m_primeiraAtivacao = false;
}

void TFormMenu::atualizaUsuario()
{
    AppState& s = AppState::instance();
    // Re-read from the settings each time, so an identification saved in the preferences reaches
    // AppState and the label.
    s.dadosUsuario = Settings::dadosUsuario();
    s.NomeEmpresa = s.dadosUsuario.nome;
    if (m_labelUsuario)
        m_labelUsuario->setText(s.NomeEmpresa);
}

void TFormMenu::atualizaHora()
{
    if (m_panel3)
        m_panel3->setToolTip(dataLonga(QDateTime::currentDateTime()));
}

bool TFormMenu::recusaComJanelasAbertas()
{
    // Every subwindow of the MDI area counts, whatever its state.
    const int n = int(m_mdi->subWindowList().size());
    if (n == 0)
        return false;
    Dialogs::instance().message(QStringLiteral("Você possui %1 janela(s) aberta(s) !\nFeche todas antes de executar esta rotina !").arg(n),
                                MsgIcon::Warning);
    return true;
}

void TFormMenu::abreManual()
{
    // Looked up beside the program, whatever the current directory is.
    AbreManual(m_folder);
}

void TFormMenu::atualizaIndices()
{
    // Without a network-information backend (or with an unknown state) the download's own errors speak.
    if (QNetworkInformation::load(QNetworkInformation::Feature::Reachability)) {
        // load() can succeed with no instance or with an unknown reachability; only a definite
        // Disconnected stops the download.
        if (auto* ni = QNetworkInformation::instance())
            if (ni->reachability() == QNetworkInformation::Reachability::Disconnected) {
                Dialogs::instance().message(QStringLiteral("É Necessário estar conectado à Internet"), MsgIcon::Error);
                return;
            }
    }
    if (auto run = MenuRegistry::modal(QStringLiteral("#AtualizaIndices")))
        run();
}

// The fixed items are matched first by their exact texts. Any other text is looked up in
// MenuRegistry, first as a child window and then as a modal; a text registered as neither does
// nothing.
void TFormMenu::executaItem(const QString& text)
{
    if (text == QLatin1String("Sair")) {
        close();
        return;
    }
    if (text == QLatin1String("Manual")) {
        abreManual();
        return;
    }
    if (text == QStringLiteral("Vídeo Aulas")) {
        Dialogs::instance().openUrl(QUrl(Contato::enderecoVideoAulas()));
        return;
    }
    if (text == QLatin1String("Efetuar Backup") || text == QLatin1String("Retornar Backup")) {
        if (recusaComJanelasAbertas())
            return;
        // The direction goes through AppState rather than as an argument: 1 for Efetuar Backup, 2
        // for Retornar Backup, and both use the same #Backup handler.
        AppState::instance().ModoBackup = text == QLatin1String("Efetuar Backup") ? 1 : 2;
        if (auto run = MenuRegistry::modal(QStringLiteral("#Backup")))
            run();
        // The current directory is put back to the one remembered at the first activation,
        // whatever the backup left it at.
        if (!AppState::instance().DiretorioInicial.isEmpty())
            QDir::setCurrent(AppState::instance().DiretorioInicial);
        return;
    }
    if (text == QLatin1String("Reparar Tabelas")) {
        if (recusaComJanelasAbertas())
            return;
        if (auto run = MenuRegistry::modal(QStringLiteral("#Reparar")))
            run();
        return;
    }
    if (text == QLatin1String("Atualizar Quintara")) {
        if (auto run = MenuRegistry::modal(QStringLiteral("#AtualizarPrograma")))
            run();
        return;
    }
    if (text == QStringLiteral("Atualiza Índices")) {
        atualizaIndices();
        return;
    }
    if (const MenuRegistry::ChildEntry* c = MenuRegistry::child(text)) {
        // The child is opened with the flag, factory and position held by its registry entry.
        abreJanelaFilha(c->flag, c->create, c->top, c->left);
        return;
    }
    if (auto run = MenuRegistry::modal(text)) {
        run();
        atualizaUsuario();   // the preferences may have changed the user's name
    }
}

} // namespace quintara
