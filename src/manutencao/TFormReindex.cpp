/*
 * Lets the user pick tables from a fixed list and rebuild their indexes in the data folder's
 * database. The four arrow buttons move names between a sorted list of available tables and the
 * list to process. Processar first examines the whole database. A damaged database is offered a
 * full rebuild instead. Otherwise each chosen table is opened through a fresh Dataset, closed
 * again and handed to ReindexaTabela, and the progress bar advances once per table. ReindexaTabela
 * can also be called on its own: it runs the table's index statements and a REINDEX as one
 * transaction.
 */
#include "TFormReindex.h"
#include "frame/AberturaDados.h"
#include "frame/Manual.h"
#include "frame/MenuRegistry.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace quintara {

namespace {
QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // With autoDefault off, a button that gets keyboard focus does not become the one Enter
    // presses, so Enter stays on Processar, the only default button.
    b->setAutoDefault(false);
    return b;
}

QListWidget* lista(const QString& nome, QWidget* pai)
{
    auto* l = new QListWidget(pai);
    l->setObjectName(nome);
    // ExtendedSelection lets several rows be picked with Shift or Ctrl, and moveItens moves every
    // selected row at once.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

// "INDICE.DB" -> "INDICE"
QString nomeDaTabela(const QString& listado)
{
    // The suffix test ignores case, so "urv.db" gives "urv"; a name without the suffix comes back
    // unchanged.
    return listado.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive) ? listado.left(listado.size() - 3) : listado;
}
} // namespace

QStringList TFormReindex::tabelasDisponiveis()
{
    // The names keep the ".DB" suffix for display; nomeDaTabela strips it before the schema and
    // the dataset see them.
    return {QStringLiteral("INDICE.DB"), QStringLiteral("MOEDA.DB"), QStringLiteral("PARCELA.DB"), QStringLiteral("PREFER.DB"),
            QStringLiteral("PROCESSO.DB"), QStringLiteral("TABELA.DB"), QStringLiteral("URV.DB")};
}

TFormReindex::TFormReindex(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormReindex"));
    setWindowTitle(QStringLiteral("Reindexação de Tabelas"));
    // Dialog border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    // A placeholder with no table name. BitBtnProcessarClick deletes it and makes one per table it
    // processes, so TableGenerica() returns a different object after a run.
    m_tabela = new Dataset(QString(), this);
    m_tabela->setObjectName(QStringLiteral("TableGenerica"));

    m_origem = lista(QStringLiteral("ListaDisponiveis"), this);
    // Only the available list sorts itself. Tables moved back return to their alphabetical place,
    // while the list to reindex keeps the order they were added in, which is the order they are
    // processed.
    m_origem->setSortingEnabled(true);
    m_origem->addItems(tabelasDisponiveis());
    m_destino = lista(QStringLiteral("ListaReindexar"), this);

    m_incluir = botao(QStringLiteral(">"), QStringLiteral("BtnIncluir"), this);
    m_incluirTodas = botao(QStringLiteral(">>"), QStringLiteral("BtnIncluirTodas"), this);
    m_excluir = botao(QStringLiteral("<"), QStringLiteral("BtnExcluir"), this);
    m_excluirTodas = botao(QStringLiteral("<<"), QStringLiteral("BtnExcluirTodas"), this);
    for (QPushButton* b : {m_incluir, m_incluirTodas, m_excluir, m_excluirTodas})
        b->setFixedWidth(32);

    m_sair = botao(QStringLiteral("&Sair"), QStringLiteral("BitBtnSair"), this);
    m_processar = botao(QStringLiteral("&Processar"), QStringLiteral("BitBtnProcessar"), this);
    m_processar->setDefault(true);
    m_ajuda = botao(QStringLiteral("Ajuda"), QStringLiteral("BitBtnAjuda"), this);
    m_ajuda->setToolTip(QStringLiteral("Ajuda"));

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setValue(0);
    m_gauge->hide();

    auto* setas = new QVBoxLayout;
    setas->addStretch();
    for (QPushButton* b : {m_incluir, m_incluirTodas, m_excluir, m_excluirTodas})
        setas->addWidget(b);
    setas->addStretch();

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Tabelas disponíveis:"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Tabelas a reindexar:"), this), 0, 2);
    grade->addWidget(m_origem, 1, 0);
    grade->addLayout(setas, 1, 1);
    grade->addWidget(m_destino, 1, 2);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_gauge, 1);
    botoes->addStretch();
    botoes->addWidget(m_processar);
    botoes->addWidget(m_sair);
    botoes->addWidget(m_ajuda);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(grade, 1);
    todo->addLayout(botoes);

    connect(m_incluir, &QPushButton::clicked, this, &TFormReindex::IncluirClick);
    connect(m_incluirTodas, &QPushButton::clicked, this, &TFormReindex::IncluirTodasClick);
    connect(m_excluir, &QPushButton::clicked, this, &TFormReindex::ExcluirClick);
    connect(m_excluirTodas, &QPushButton::clicked, this, &TFormReindex::ExcluirTodasClick);
    connect(m_processar, &QPushButton::clicked, this, &TFormReindex::BitBtnProcessarClick);
    connect(m_sair, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ajuda, &QPushButton::clicked, this, &TFormReindex::BitBtnAjudaClick);

    // At start every table is available and none is chosen, so only the two include buttons are
    // enabled.
    atualizaBotoes();
    adjustSize();
    // The window is centred on the primary screen's free area after adjustSize has fixed its size;
    // with no screen it stays where Qt placed it.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TFormReindex::moveItens(QListWidget* de, QListWidget* para, bool todas)
{
    // primeira records the first moved row, so the selection can return close to where the user
    // was working.
    int primeira = -1;
    QList<int> linhas;
    for (int i = 0; i < de->count(); ++i)
        if (todas || de->item(i)->isSelected()) {
            linhas << i;
            if (primeira < 0)
                primeira = i;
        }
    // In the source list's order; the destination sorts itself when it is the sorted list.
    for (int i : linhas)
        para->addItem(de->item(i)->text());
    // Rows are removed from the highest index down, so each removal leaves the lower indexes still
    // to be removed unchanged; removing upward would shift them and take the wrong items.
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it)
        delete de->takeItem(*it);

    // The list moved from keeps the focus, with the nearest remaining item selected.
    de->setFocus();
    de->clearSelection();
    if (de->count() > 0) {
        // Example: with seven rows and rows 2 and 3 moved, five are left and row 2 (formerly row
        // 4) is selected. Moving the last two rows of five gives primeira 3, clamped to row 2.
        // With nothing selected, primeira stays -1 and row 0 is chosen.
        const int linha = std::clamp(primeira < 0 ? 0 : primeira, 0, de->count() - 1);
        de->setCurrentRow(linha);
        de->item(linha)->setSelected(true);
    }
    atualizaBotoes();
}

void TFormReindex::atualizaBotoes()
{
    // A direction's buttons are enabled only while the list they move from has items, so no button
    // can start a move from an empty list.
    const bool temOrigem = m_origem->count() > 0;
    const bool temDestino = m_destino->count() > 0;
    m_incluir->setEnabled(temOrigem);
    m_incluirTodas->setEnabled(temOrigem);
    m_excluir->setEnabled(temDestino);
    m_excluirTodas->setEnabled(temDestino);
}

void TFormReindex::IncluirClick() { moveItens(m_origem, m_destino, false); }
void TFormReindex::IncluirTodasClick() { moveItens(m_origem, m_destino, true); }
void TFormReindex::ExcluirClick() { moveItens(m_destino, m_origem, false); }
void TFormReindex::ExcluirTodasClick() { moveItens(m_destino, m_origem, true); }

void TFormReindex::BitBtnProcessarClick()
{
    Dialogs& dialogs = Dialogs::instance();
    if (m_destino->count() == 0) {
        dialogs.message(QStringLiteral("Nenhuma tabela selecionada !!"));
        return;
    }
    // Rebuilding indexes does not mend a page of a table that was written over: a damaged database is rebuilt as a
    // whole instead, when the user agrees.
    Database::Exame exame;
    {
        BusyGuard ampulheta(this);
        QSqlDatabase db = Database::connection();
        // The whole database is examined before any table is touched, under a busy guard whose
        // scope ends before any question is asked.
        exame = Database::examina(db);
    }
    // A damaged database is never reindexed: the method returns here whether or not the user
    // accepts the rebuild.
    if (exame.estado == Database::Exame::Danificado) {
        if (dialogs.confirm(QStringLiteral("O banco de dados \"%1\" está danificado: há partes dele que não podem ser "
                                           "lidas, e reindexar as tabelas não as conserta.\n\n")
                                .arg(QDir::toNativeSeparators(Database::filePath())) +
                            PerguntaReconstrucao() + QStringLiteral(" Respondendo Não, nada é alterado.")))
            ReparaBancoDanificado();
        m_sair->setFocus();
        return;
    }
    {
        BusyGuard ampulheta(this);
        // The bar's maximum is the number of chosen tables. It advances one step per table,
        // whether or not that table opened or was reindexed.
        m_gauge->setMaximum(m_destino->count());
        m_gauge->setValue(0);
        m_gauge->show();
        for (int i = 0; i < m_destino->count(); ++i) {
            const QString tabela = nomeDaTabela(m_destino->item(i)->text());
            // A component per name, as the table name cannot change on an open one.
            delete m_tabela;
            m_tabela = new Dataset(tabela, this);
            m_tabela->setObjectName(QStringLiteral("TableGenerica"));
            // A table that AbreTabela cannot open is skipped without calling ReindexaTabela.
            if (AbreTabela(*m_tabela)) {
                // Closed first: a rebuild does not run under an open reader of the same table.
                m_tabela->close();
                QString erro;
                // A failure is reported for this table and the loop goes on with the next one.
                if (!ReindexaTabela(tabela, &erro))
                    dialogs.message(QStringLiteral("Não foi possível reindexar a tabela \"%1\": %2").arg(tabela, erro),
                                    MsgIcon::Error);
            }
            m_gauge->setValue(m_gauge->value() + 1);
            // Lets the progress bar repaint between tables while keyboard and mouse input stays
            // queued, so the lists cannot be changed during the run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        QGuiApplication::restoreOverrideCursor();
        // An arrow pointer is placed over the busy one so the closing message is shown with a
        // normal cursor.
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        dialogs.message(QStringLiteral("Fim de processamento !!"));
        // The bar is hidden and reset so the next run starts from zero.
        m_gauge->hide();
        m_gauge->setValue(0);
    }
    m_sair->setFocus();
}

void TFormReindex::BitBtnAjudaClick()
{
    // Help lives in the program's manual, beside the executable.
    AbreManual(QCoreApplication::applicationDirPath());
}

void TFormReindex::executa(QWidget* parent)
{
    // Without a parent, the window of the main MDI area is used so the dialog sits over the
    // program; if there is no such area, it opens without a parent.
    if (!parent)
        if (QMdiArea* area = mainMdiArea())
            parent = area->window();
    // The dialog lives on the stack: exec() blocks until it closes, and it is destroyed on return.
    TFormReindex janela(parent);
    janela.exec();
}

bool ReindexaTabela(const QString& tabela, QString* erro)
{
    // The table is looked up by its name without the ".DB" suffix; an unknown name fails before
    // the database is touched.
    const TableDef* def = Schema::table(tabela);
    if (!def) {
        if (erro)
            *erro = QStringLiteral("tabela desconhecida.");
        return false;
    }
    QSqlDatabase db = Database::connection();
    // Each statement runs on the shared connection. The first one that fails puts the database's
    // error text into *erro and makes the lambda return false.
    auto executa = [&](const QString& sql) {
        QSqlQuery q(db);
        if (q.exec(sql))
            return true;
        if (erro)
            *erro = TextoErroBanco(q.lastError());
        return false;
    };
    // The body's first false stops the loop, so REINDEX never runs after a failed index statement;
    // inTransaction receives the same erro pointer.
    return inTransaction(
        [&] {
            // Only the indexes that went missing are made again (IF NOT EXISTS); REINDEX rebuilds the rest.
            for (const QString& sql : Schema::createIndexSql(*def)) {
                if (!executa(sql))
                    return false;
            }
            return executa(QStringLiteral("REINDEX \"%1\"").arg(def->name));
        },
        erro);
}

void registraReparaTabelas()
{
    // "#Reparar" is the key the menu uses for the hidden entry; the window opens modally through
    // executa with no parent.
    MenuRegistry::registerModal(QStringLiteral("#Reparar"), [] { TFormReindex::executa(); });
}

} // namespace quintara
