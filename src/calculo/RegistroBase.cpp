#include "RegistroBase.h"

#include "calculo/QuadroFixo.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace quintara {

namespace {

const QColor kMarrom(128, 0, 0);   // the chosen search button

QString MensagemValorNegativo(const QString& caixa);

// Watches a value box: currency label while it has the focus, cleaning and storing the number when it is left.
class FiltroCaixaValor : public QObject {
public:
    FiltroCaixaValor(DbLineEdit* caixa, QLabel* rotulo, Dataset* ds, Dataset* moeda, QString campo, QString campoData)
        : QObject(caixa), m_caixa(caixa), m_rotulo(rotulo), m_ds(ds), m_moeda(moeda), m_campo(std::move(campo)),
          m_campoData(std::move(campoData))
    {
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo != m_caixa || !m_ds)
            return false;
        if (e->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason && m_dentro)
                return false;   // back from a message box: still the same entry into the box
            m_dentro = true;
            if (m_rotulo)
                m_rotulo->setText(QStringLiteral("Valor ") +
                                  (m_moeda ? SimboloMoeda(*m_moeda, m_ds->asDate(m_campoData)) : QStringLiteral("$$$")));
        } else if (e->type() == QEvent::FocusOut) {
            // A message box or menu over the window is not leaving the box.
            const Qt::FocusReason razao = static_cast<QFocusEvent*>(e)->reason();
            if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
                return false;
            m_dentro = false;
            if (m_rotulo)
                m_rotulo->setText(QStringLiteral("Valor"));
            // The box keeps what the record it was typed for held (a "Novo" while it had the focus starts a
            // record of its own: nothing of the record shown before is judged or given back).
            const QVariant valorAoEntrar = m_caixa->valorAoEntrar();
            // Nothing typed (or the box went away with a cancelled entry): nothing to check.
            if (m_caixa->text() == m_caixa->textoAoEntrar() || !m_caixa->isEnabled()) {
                if (m_ds->isEditing() && m_caixa->isEnabled() && m_ds->value(m_campo) != valorAoEntrar)
                    m_ds->setValue(m_campo, valorAoEntrar);
                return false;
            }
            if (m_ds->isEditing()) {
                const QString texto = m_caixa->text();
                // Read by the box's rule (decimals, digits), the sign apart: a pasted sign is refused here with its
                // own message (a negative value the row already had stays as it was).
                RegraNumero regra = RegraDaCaixa(m_caixa);
                regra.aceitaNegativo = true;
                const auto lido = LeNumeroDaCaixa(texto, regra);
                const std::optional<double> n = lido ? std::optional<double>(static_cast<double>(*lido)) : std::nullopt;
                const bool negativo = n && *n < 0 && (valorAoEntrar.isNull() || valorAoEntrar.toDouble() != *n);
                if (n && !negativo) {
                    m_ds->setValue(m_campo, *n);
                } else if (negativo) {
                    m_ds->setValue(m_campo, valorAoEntrar);
                    m_caixa->refresh();
                    Dialogs::instance().message(MensagemValorNegativo(NomeDaCaixa(m_caixa)), MsgIcon::Error);
                    VoltaFocoAposRecusa(m_caixa, razao);
                } else {
                    // Keystrokes may have cleared the field on the way: it keeps what it had (a new record: nothing).
                    // The message names the box and says why.
                    const SaidaNumero s = JulgaSaidaNumero(m_caixa, !valorAoEntrar.isNull());
                    m_ds->setValue(m_campo, valorAoEntrar);
                    m_caixa->refresh();
                    if (s.tipo == SaidaNumero::Recusada)
                        VoltaFocoAposRecusa(m_caixa, razao);
                }
            }
        }
        return false;
    }

private:
    DbLineEdit* m_caixa;
    QPointer<QLabel> m_rotulo;
    QPointer<Dataset> m_ds;
    QPointer<Dataset> m_moeda;
    QString m_campo, m_campoData;
    bool m_dentro = false;
};

// The interest date of an entry follows its start date unless the user set it apart: typed it in its own box
// during this insertion or edit, or kept a stored row whose two dates differ.
class SeguimentoJuros : public QObject {
public:
    SeguimentoJuros(Dataset* ds, QLineEdit* caixaData, QLineEdit* caixaJuros) : QObject(caixaData), m_ds(ds)
    {
        caixaData->installEventFilter(this);
        m_caixaData = caixaData;
        if (caixaJuros)
            connect(caixaJuros, &QLineEdit::textEdited, this, [this] { m_digitado = true; });
        // The interest date follows as soon as a whole start date is typed, not only when the box is left: the
        // box beside it never shows the date the row had before.
        connect(ds, &Dataset::fieldChanged, this, [this](const QString& campo) {
            if (m_ds && m_caixaData->hasFocus() && campo.compare(QLatin1String("DataInicial"), Qt::CaseInsensitive) == 0 &&
                segue(m_iguaisAoEntrar))
                copia();
        });
        // A new insertion or edit starts with nothing set apart.
        connect(ds, &Dataset::stateChanged, this, [this] {
            if (m_ds && !m_ds->isEditing())
                m_digitado = false;
        });
        // However the row is saved (the toolbar's "Salvar" leaves the focus where it was), the rule has been
        // applied: a start date typed and saved at once still carries the interest date along.
        ds->addPostCheck(this, [this] {
            if (m_ds && m_ds->isEditing() && segue(datasGuardadasIguais()))
                copia();
            return true;
        });
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo != m_caixaData || !m_ds || !m_ds->isOpen())
            return false;
        if (e->type() == QEvent::FocusIn) {
            m_iguaisAoEntrar = m_ds->asDate(QStringLiteral("DataInicial")) == m_ds->asDate(QStringLiteral("DataJuros"));
        } else if (e->type() == QEvent::FocusOut) {
            if (segue(m_iguaisAoEntrar))
                copia();
        }
        return false;
    }

private:
    bool segue(bool iguais) const
    {
        if (m_digitado)
            return false;
        return m_ds->state() == Dataset::Insert || (m_ds->state() == Dataset::Edit && iguais);
    }
    void copia()
    {
        const QVariant inicial = m_ds->value(QStringLiteral("DataInicial"));
        if (!inicial.isNull() && m_ds->value(QStringLiteral("DataJuros")) != inicial)
            m_ds->setValue(QStringLiteral("DataJuros"), inicial);
    }
    // The row as stored, before this edit: did its interest date go with its start date?
    bool datasGuardadasIguais() const
    {
        if (m_ds->state() != Dataset::Edit)
            return false;
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("SELECT \"DataInicial\", \"DataJuros\" FROM \"%1\" WHERE rowid = ?").arg(m_ds->tableName()));
        q.addBindValue(m_ds->currentRowId());
        if (!q.exec() || !q.next())
            return false;
        return q.value(0) == q.value(1) && m_ds->value(QStringLiteral("DataJuros")).toDate() ==
                                               QDate::fromString(q.value(1).toString(), Qt::ISODate);
    }

    QPointer<Dataset> m_ds;
    QLineEdit* m_caixaData = nullptr;
    bool m_digitado = false;
    bool m_iguaisAoEntrar = false;
};

// Names the box, so that the user knows which of a window's amounts was refused.
QString MensagemValorNegativo(const QString& caixa)
{
    return QStringLiteral("O valor do campo \"%1\" não pode ser negativo !!").arg(caixa);
}

// A post that would write a negative amount into a value box's field: refused with the message, the row stays in
// edit. A row that was already negative in the table may be saved as it is.
bool valorNaoNegativo(Dataset& ds, const QString& campo, const QString& nome)
{
    const QVariant v = ds.value(campo);
    if (v.isNull() || v.toDouble() >= 0)
        return true;
    if (ds.state() == Dataset::Edit) {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE rowid = ?").arg(campo, ds.tableName()));
        q.addBindValue(ds.currentRowId());
        if (q.exec() && q.next() && !q.value(0).isNull() && q.value(0).toDouble() < 0)
            return true;
    }
    Dialogs::instance().message(MensagemValorNegativo(nome), MsgIcon::Error);
    return false;
}

// An entry is never saved without its value (the "Salvar" button, the question on leaving or closing, a copy).
bool valorPresente(Dataset& ds, const QString& campo, const QString& nome)
{
    if (!ds.value(campo).isNull())
        return true;
    Dialogs::instance().message(
        QStringLiteral("O campo \"%1\" está vazio: informe o valor antes de gravar !!").arg(nome), MsgIcon::Error);
    return false;
}

struct PadroesParcela {
    QString tipo;
    QDate dataInicial;
    QString juros;
    QDate dataJuros;
    QString correcao;
    QString historico;
};

} // namespace

QString SimboloMoeda(Dataset& moeda, const QDate& data)
{
    const QString nenhum = QStringLiteral("$$$");
    if (!moeda.isOpen() || moeda.recordCount() == 0 || !data.isValid())
        return nenhum;
    moeda.findNearest({data});
    // No change dated on or after the date: the last change is in force.
    if (moeda.asDate(QStringLiteral("DataMoeda")) < data)
        return moeda.asString(QStringLiteral("Simbolo"));
    if (moeda.recNo() <= 0)
        return nenhum;
    return moeda.valueAt(moeda.recNo() - 1, QStringLiteral("Simbolo")).toString();
}

QList<RecordToolbar::Button> ConfigRegistro::botoesPadrao(const QList<RecordToolbar::Button>& proprios)
{
    QList<RecordToolbar::Button> botoes = botoesSemAtalhos(proprios);
    botoes[0].shortcut = QKeySequence(Qt::Key_F2);    // "&Novo"
    botoes[1].shortcut = QKeySequence(Qt::Key_F5);    // "&Salvar"
    botoes[3].shortcut = QKeySequence(Qt::Key_F10);   // "Cancelar"
    return botoes;
}

RecordToolbar::Button ConfigRegistro::botaoAtualizar(const QString& dica)
{
    return {chaveAtualizar, QStringLiteral("Atualizar"), RecordToolbar::BrowseOnly, dica};
}

RecordToolbar::Button ConfigRegistro::botaoIndices(const QString& dica)
{
    return {chaveIndices, QStringLiteral("Índices"), RecordToolbar::Always, dica};
}

QList<RecordToolbar::Button> ConfigRegistro::botoesSemAtalhos(const QList<RecordToolbar::Button>& proprios)
{
    QList<RecordToolbar::Button> botoes = {RecordToolbar::novo(),     RecordToolbar::salvar(),
                                           RecordToolbar::excluir(),  RecordToolbar::cancelar(),
                                           RecordToolbar::anterior(), RecordToolbar::proximo(),
                                           RecordToolbar::primeiro(), RecordToolbar::ultimo()};
    botoes << proprios << RecordToolbar::sair();
    return botoes;
}

QList<BotaoBusca> ConfigRegistro::buscaPadrao()
{
    return {{QStringLiteral("Identificação"), QStringLiteral("Procura pela idenficação"), QString()},
            {QStringLiteral("Requerente"), QStringLiteral("Procura pelo nome do requerente"), QStringLiteral("ChaveRequerente")},
            {QStringLiteral("Requerido"), QStringLiteral("Procura pelo nome do requerido"), QStringLiteral("ChaveRequerido")}};
}

QList<CampoCaso> ConfigRegistro::camposPadrao()
{
    return {{QStringLiteral("Identificação"), QStringLiteral("Identificacao")},
            {QStringLiteral("Secretaria"), QStringLiteral("Secretaria")},
            {QStringLiteral("Requerente"), QStringLiteral("Requerente")},
            {QStringLiteral("Requerido"), QStringLiteral("Requerido")},
            {QStringLiteral("Advogado do requerente"), QStringLiteral("AdvRequerente")},
            {QStringLiteral("Advogado do requerido"), QStringLiteral("AdvRequerido")},
            {QStringLiteral("Tipo de Ação"), QStringLiteral("TipoDeAcao")}};
}

RegistroBase::RegistroBase(const ConfigRegistro& cfg, QWidget* parent) : QWidget(parent), m_cfg(cfg)
{
    setWindowTitle(cfg.titulo);
    setFixedSize(cfg.tamanho);
    move(5, 5);

    m_caso = new Dataset(cfg.tabelaCaso, this);
    m_caso->setObjectName(QStringLiteral("TableProcesso"));
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_moeda->setObjectName(QStringLiteral("TableMoeda"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    m_barra = new RecordToolbar(cfg.botoes, this);
    lay->addWidget(m_barra);
    // Text captions take more room than picture buttons would: the window widens to show them all.
    const int largura = m_barra->sizeHint().width() + lay->contentsMargins().left() + lay->contentsMargins().right();
    if (largura > m_cfg.tamanho.width())
        setFixedSize(largura, m_cfg.tamanho.height());
    connect(m_barra, &RecordToolbar::clicked, this, &RegistroBase::acaoBotao);

    auto* ident = new DbLabel(m_caso, QStringLiteral("Identificacao"), this);
    ident->setObjectName(QStringLiteral("LabelIdentificacao"));
    QFont f(QStringLiteral("Lucida Console"));
    f.setPixelSize(20);
    ident->setFont(f);
    lay->addWidget(ident);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("TabbedNotebookProcessos"));
    lay->addWidget(m_paginas, 1);
    montaPaginaLocalizar();
    montaPaginaDados();
    m_tabelaPagina.insert(PaginaDados, m_caso);
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int i) {
        atualizaBarra();
        paginaMudou(i);
    });

    // Every post of a case remembers it, so the calculation window finds it even while the register is open.
    m_caso->afterPost = [this] { Settings::setUltimo(m_cfg.chaveUltimo, identificacaoAtual()); };
    m_caso->beforePost = [this] { return levaDetalhes(); };

    connect(qApp, &QApplication::focusChanged, this, &RegistroBase::focoMudou);
    KeyRules::instala(this);
    // Escape gives up the entry being typed, as "Cancelar" does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (QToolButton* b = m_barra->button(QStringLiteral("BotaoCancelar")); b && b->isEnabled())
            b->click();
    });
}

RegistroBase::~RegistroBase()
{
    // The pages and boxes are deleted after this object's members, moving the focus as they go: a focus change
    // then must not reach a window that is half gone.
    disconnect(qApp, &QApplication::focusChanged, this, &RegistroBase::focoMudou);
}

void RegistroBase::montaPaginaLocalizar()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("localizaprocesso"));
    auto* v = new QVBoxLayout(page);
    QList<GridColumn> cols;
    if (m_caso->def().fields.isEmpty() == false)
        for (const FieldDef& fd : m_caso->def().fields)
            cols << GridColumn{fd.name, fd.name, {}, 0};
    auto* grade = new DbGrid(m_caso, cols, page);
    grade->setObjectName(QStringLiteral("GridProcessos"));
    v->addWidget(grade, 1);
    auto* h = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Procurar"), page);
    h->addWidget(rotulo);
    m_procura = new QLineEdit(page);
    m_procura->setObjectName(QStringLiteral("EditProcura"));
    h->addWidget(m_procura, 1);
    static const char* const nomes[] = {"BotaoBuscaChave", "BotaoBuscaRequerente", "BotaoBuscaRequerido"};
    for (int i = 0; i < m_cfg.busca.size(); ++i) {
        auto* b = new QPushButton(m_cfg.busca[i].caption, page);
        b->setObjectName(QString::fromLatin1(i < 3 ? nomes[i] : "BotaoBusca") + (i < 3 ? QString() : QString::number(i)));
        b->setToolTip(m_cfg.busca[i].hint);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { escolheBusca(i); });
        h->addWidget(b);
        m_botoesBusca << b;
    }
    v->addLayout(h);
    rotulo->setBuddy(m_procura);
    // A partial text finds the first case at or after it in the chosen order; the grid follows.
    connect(m_procura, &QLineEdit::textChanged, this, [this](const QString& t) {
        procuraCaso(t);
    });
    for (int i = 0; i < m_botoesBusca.size(); ++i) {
        QPalette p = m_botoesBusca[i]->palette();
        p.setColor(QPalette::ButtonText, i == 0 ? kMarrom : QColor(Qt::black));
        m_botoesBusca[i]->setPalette(p);
    }
    m_paginas->addTab(page, m_cfg.paginaLocalizar);
}

void RegistroBase::montaPaginaDados()
{
    m_paginaDados = new QWidget;
    m_paginaDados->setObjectName(QStringLiteral("dadosprocessuais"));
    if (!m_cfg.camposCaso.isEmpty()) {
        auto* g = new QGridLayout(m_paginaDados);
        int row = 0;
        for (const CampoCaso& c : m_cfg.camposCaso) {
            auto* rotulo = new QLabel(c.rotulo, m_paginaDados);
            auto* caixa = new DbLineEdit(m_caso, c.campo, m_paginaDados);
            caixa->setObjectName(QStringLiteral("Edit") + c.campo);
            rotulo->setBuddy(caixa);
            g->addWidget(rotulo, row, 0);
            g->addWidget(caixa, row, 1);
            ++row;
        }
        g->setRowStretch(row, 1);
    }
    m_paginas->addTab(m_paginaDados, m_cfg.paginaDados);
}

Dataset* RegistroBase::criaTabela(const QString& tabela)
{
    auto* ds = new Dataset(tabela, this);
    return ds;
}

Dataset* RegistroBase::criaDetalhe(const QString& tabela, const QString& indice, bool apagaComCaso)
{
    auto* ds = new Dataset(tabela, this);
    if (!indice.isEmpty())
        ds->setIndexName(indice);
    ds->setMasterLink(m_caso, {QStringLiteral("Identificacao")});
    if (apagaComCaso)
        m_apagaComCaso << ds;
    return ds;
}

int RegistroBase::adicionaPagina(QWidget* pagina, const QString& titulo, Dataset* tabela)
{
    const int i = m_paginas->addTab(pagina, titulo);
    if (tabela)
        m_tabelaPagina.insert(i, tabela);
    return i;
}

void RegistroBase::abreTabelas(const QList<Dataset*>& ordem)
{
    {
        BusyGuard ampulheta;
        m_tabelasAbertas = true;
        for (Dataset* ds : ordem)
            if (!AbreTabela(*ds)) {
                m_tabelasAbertas = false;
                break;
            }
    }
    m_barra->applyState(false);
    atualizaBarra();
}

Dataset* RegistroBase::tabelaDaPagina(int pagina) const { return m_tabelaPagina.value(pagina, nullptr); }

Dataset* RegistroBase::tabelaAtiva() const { return tabelaDaPagina(m_paginas->currentIndex()); }

QString RegistroBase::identificacaoAtual() const
{
    if (!m_caso->isOpen() || m_caso->recNo() < 0)
        return QString();
    return m_caso->asString(QStringLiteral("Identificacao"));
}

void RegistroBase::atualizaBarra()
{
    // The toolbar follows the table of the page shown; on the search page it shows its browse state.
    Dataset* ds = tabelaAtiva();
    m_barra->follow(ds && ds->isOpen() ? ds : nullptr);
    if (!ds || !ds->isOpen())
        m_barra->applyState(false);
}

void RegistroBase::procuraCaso(const QString& texto)
{
    if (!m_caso->isOpen())
        return;
    // Every key is at or after an empty text.
    if (texto.isEmpty())
        m_caso->first();
    else
        m_caso->findNearest({texto});
}

void RegistroBase::escolheBusca(int i)
{
    m_caso->setIndexName(m_cfg.busca.value(i).indice);
    for (int k = 0; k < m_botoesBusca.size(); ++k) {
        QPalette p = m_botoesBusca[k]->palette();
        p.setColor(QPalette::ButtonText, k == i ? kMarrom : QColor(Qt::black));
        m_botoesBusca[k]->setPalette(p);
    }
    m_procura->clear();
    m_procura->setFocus(Qt::OtherFocusReason);
}

void RegistroBase::acaoBotao(const QString& key)
{
    const int pagina = m_paginas->currentIndex();
    if (key == QLatin1String("BotaoSair")) {
        fecha();
        return;
    }
    if (!RecordToolbar::isStandard(key)) {
        botaoModulo(key);
        return;
    }
    RecordToolbar::applyStandard(key, tabelaDoBotao(key, pagina),
                                 {[this, pagina] { acaoNovo(pagina); }, [this, pagina] { acaoSalvar(pagina); },
                                  [this, pagina] { acaoExcluir(pagina); }});
    if (key == QLatin1String("BotaoNovo"))
        focaNovaLinha(pagina);
}

void RegistroBase::focaNovaLinha(int pagina)
{
    // Done after the module has written its defaults (today's date, say): a value written after the box took the
    // focus would undo its selection, and the keys typed at once would then land after the default or be lost.
    Dataset* ds = tabelaDoBotao(QStringLiteral("BotaoNovo"), pagina);
    if (!ds || ds->state() != Dataset::Insert)
        return;
    QWidget* caixa = nullptr;
    if (pagina == PaginaDados && ds == m_caso) {
        caixa = m_paginaDados->findChild<QWidget*>(QStringLiteral("EditIdentificacao"));
    } else {
        QWidget* paginaAtual = m_paginas->widget(pagina);
        for (const QPointer<QWidget>& c : m_caixaAoIncluir.values(ds))
            if (c && paginaAtual && paginaAtual->isAncestorOf(c) && c->isEnabled()) {
                caixa = c;
                break;
            }
    }
    if (!caixa)
        return;
    caixa->setFocus(Qt::OtherFocusReason);
    if (auto* linha = qobject_cast<QLineEdit*>(caixa))
        linha->selectAll();
}

void RegistroBase::caixaAoIncluir(Dataset* ds, QWidget* caixa)
{
    m_caixaAoIncluir.insert(ds, caixa);
}

void RegistroBase::acaoNovo(int pagina)
{
    Dataset* ds = tabelaDaPagina(pagina);
    if (!ds)
        return;
    ds->append();
}

void RegistroBase::acaoSalvar(int pagina)
{
    if (Dataset* ds = tabelaDaPagina(pagina))
        ds->post();
}

void RegistroBase::acaoExcluir(int pagina)
{
    Dataset* ds = tabelaDaPagina(pagina);
    if (!ds)
        return;
    if (ds == m_caso)
        excluiCaso();
    else
        ds->deleteRecord();
}

bool RegistroBase::excluiCaso()
{
    if (!m_caso->isOpen())
        return false;
    if (m_caso->state() == Dataset::Insert) {
        m_caso->cancel();
        return true;
    }
    if (m_caso->recNo() < 0)
        return m_caso->deleteRecord();   // reports that there is nothing to delete
    const QString id = identificacaoAtual();
    if (!Dialogs::instance().confirm(perguntaExclusao(id)))
        return false;
    BusyGuard ampulheta;
    QString erro;
    // The case and every row that hangs on it go together or not at all: rows left behind would reappear
    // under a later case with the same identifier.
    const bool ok = inTransaction(
        [&] {
            for (Dataset* d : std::as_const(m_apagaComCaso)) {
                QSqlQuery q(Database::connection());
                q.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE \"Identificacao\" = ?").arg(d->tableName()));
                q.addBindValue(id);
                if (!q.exec()) {
                    erro = QStringLiteral("Não foi possível excluir as linhas da tabela %1.").arg(d->tableName());
                    return false;
                }
            }
            return m_caso->deleteRecord();
        },
        &erro);
    if (!ok) {
        m_caso->refresh();
        if (!erro.isEmpty())
            Dialogs::instance().message(erro, MsgIcon::Error);
        return false;
    }
    for (Dataset* d : std::as_const(m_apagaComCaso))
        d->refresh();
    return true;
}

QString RegistroBase::perguntaExclusao(const QString& id) const
{
    // Everything that goes with the case is counted, so the user sees what a mistaken choice would cost.
    QStringList partes;
    for (Dataset* d : std::as_const(m_apagaComCaso)) {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Identificacao\" = ?").arg(d->tableName()));
        q.addBindValue(id);
        const int n = q.exec() && q.next() ? q.value(0).toInt() : 0;
        const bool expurgo = d->tableName().startsWith(QLatin1String("EXPURGO"), Qt::CaseInsensitive);
        const QString nome = expurgo ? QStringLiteral("expurgo") : QStringLiteral("parcela");
        partes << QStringLiteral("%1 %2%3").arg(n).arg(nome, n == 1 ? QString() : QStringLiteral("s"));
    }
    QString texto = QStringLiteral("Confirma a exclusão de \"%1\"").arg(id);
    if (!partes.isEmpty()) {
        const QString ultima = partes.takeLast();
        texto += QStringLiteral(" com ") +
                 (partes.isEmpty() ? ultima : partes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima);
    }
    return texto + QStringLiteral(" ?");
}

bool RegistroBase::levaDetalhes()
{
    if (m_caso->state() != Dataset::Edit || m_apagaComCaso.isEmpty())
        return true;
    QString antigo;
    {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("SELECT \"Identificacao\" FROM \"%1\" WHERE rowid = ?").arg(m_caso->tableName()));
        q.addBindValue(m_caso->currentRowId());
        if (!q.exec() || !q.next())
            return true;
        antigo = q.value(0).toString();
    }
    const QString novo = m_caso->asString(QStringLiteral("Identificacao"));
    if (novo == antigo)
        return true;
    // A case given another identifier takes its rows along; left under the old one they would vanish from it and
    // reappear under a later case of that name. The case row is renamed here in the same transaction, the post
    // then writes the other fields.
    QString erro;
    const bool ok = inTransaction(
        [&] {
            QSqlQuery q(Database::connection());
            q.prepare(QStringLiteral("UPDATE \"%1\" SET \"Identificacao\" = ? WHERE rowid = ?").arg(m_caso->tableName()));
            q.addBindValue(novo);
            q.addBindValue(m_caso->currentRowId());
            if (!q.exec()) {
                erro = q.lastError().text().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive)
                           ? QStringLiteral("Registro duplicado: já existe um registro com esta chave na tabela %1.")
                                 .arg(m_caso->tableName())
                           : QStringLiteral("Não foi possível gravar o registro na tabela %1: %2.")
                                 .arg(m_caso->tableName(), TextoErroBanco(q.lastError()));
                return false;
            }
            for (Dataset* d : std::as_const(m_apagaComCaso)) {
                QSqlQuery u(Database::connection());
                u.prepare(QStringLiteral("UPDATE \"%1\" SET \"Identificacao\" = ? WHERE \"Identificacao\" = ?").arg(d->tableName()));
                u.addBindValue(novo);
                u.addBindValue(antigo);
                if (!u.exec()) {
                    erro = QStringLiteral("Não foi possível gravar as linhas da tabela %1.").arg(d->tableName());
                    return false;
                }
            }
            return true;
        },
        &erro);
    if (!ok)
        Dialogs::instance().message(erro.isEmpty() ? QStringLiteral("Não foi possível gravar o registro.") : erro,
                                    MsgIcon::Error);
    return ok;
}

void RegistroBase::focoMudou(QWidget* antes, QWidget* agora)
{
    // Leaving the case page for another control of this window: a pending edit of the case is settled first.
    if (!antes || !agora || !m_paginaDados || !m_caso->isEditing())
        return;
    if (m_paginaDados->isAncestorOf(antes) && isAncestorOf(agora) && !m_paginaDados->isAncestorOf(agora))
        ConfirmaGravacao(*m_caso);
}

void RegistroBase::formActivate()
{
    if (!m_primeiraAtivacao || m_fechado)
        return;
    m_primeiraAtivacao = false;
    if (!m_tabelasAbertas) {
        Q_EMIT ativado(false);
        fecha();
        return;
    }
    m_paginas->setCurrentIndex(PaginaDados);
    procuraCaso(Settings::ultimo(m_cfg.chaveUltimo));
    Q_EMIT ativado(true);
}

void RegistroBase::fecha()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool RegistroBase::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && m_primeiraAtivacao)
        QTimer::singleShot(0, this, &RegistroBase::formActivate);
    return QWidget::event(e);
}

void RegistroBase::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    fixaQuadroDialogo(this);
    // An MDI child is activated as soon as it is shown.
    if (m_primeiraAtivacao)
        QTimer::singleShot(0, this, &RegistroBase::formActivate);
}

void RegistroBase::closeEvent(QCloseEvent* e)
{
    if (m_fechado) {
        QWidget::closeEvent(e);
        return;
    }
    // A pending edit is settled first; a post that fails, or "Cancelar", keeps the window open so nothing typed
    // is lost.
    if (!resolvePendencias()) {
        e->ignore();
        return;
    }
    m_fechado = true;
    if (m_caso->isOpen())
        Settings::setUltimo(m_cfg.chaveUltimo, identificacaoAtual());
    AppState::instance().JanelaProcessoAberta = false;
    QWidget::closeEvent(e);
}

bool RegistroBase::resolvePendencias()
{
    QList<Dataset*> tabelas = m_tabelaPagina.values();
    for (Dataset* ds : std::as_const(tabelas))
        if (ds && ds != m_caso && ds->isEditing() && !ConfirmaGravacao(*ds, true))
            return false;
    return !(m_caso->isEditing() && !ConfirmaGravacao(*m_caso, true));
}

// ---- entry helpers ----

void RegistroBase::ligaPadroesParcela(Dataset* parcelas)
{
    // A history is kept without the blanks around it: the summary prints it between brackets, where a leading
    // blank shows ("( Aluguel"), and a search by history would miss it.
    if (parcelas->def().field(QStringLiteral("Historico")))
        parcelas->addPostCheck(this, [parcelas] {
            const QString h = parcelas->asString(QStringLiteral("Historico"));
            if (h != h.trimmed())
                parcelas->setValue(QStringLiteral("Historico"), h.trimmed());
            return true;
        });
    auto p = std::make_shared<PadroesParcela>();
    parcelas->beforeInsert = [parcelas, p] {
        parcelas->last();
        if (parcelas->recordCount() == 0) {
            *p = {QStringLiteral("1"), QDate(1901, 1, 1), QStringLiteral("S"), QDate(1901, 1, 1), QStringLiteral("S"),
                  QString()};
        } else {
            *p = {parcelas->asString(QStringLiteral("Tipo")),   parcelas->asDate(QStringLiteral("DataInicial")),
                  parcelas->asString(QStringLiteral("Juros")),  parcelas->asDate(QStringLiteral("DataJuros")),
                  parcelas->asString(QStringLiteral("Correcao")),
                  parcelas->asString(QStringLiteral("Historico")).trimmed()};
        }
        return true;
    };
    parcelas->afterInsert = [this, parcelas, p] {
        if (identificacaoAtual().isEmpty()) {
            Dialogs::instance().message(QStringLiteral("Processo inexistente !!"));
            parcelas->cancel();
            return;
        }
        parcelas->setValue(QStringLiteral("Tipo"), p->tipo);
        parcelas->setValue(QStringLiteral("DataInicial"), p->dataInicial);
        parcelas->setValue(QStringLiteral("Juros"), p->juros);
        parcelas->setValue(QStringLiteral("DataJuros"), p->dataJuros);
        parcelas->setValue(QStringLiteral("Correcao"), p->correcao);
        parcelas->setValue(QStringLiteral("Historico"), p->historico);
    };
}

void RegistroBase::ligaDataJuros(QLineEdit* caixaData, Dataset* ds, QLineEdit* caixaJuros)
{
    new SeguimentoJuros(ds, caixaData, caixaJuros);
}

void RegistroBase::ligaCaixaValor(DbLineEdit* caixa, QLabel* rotulo, Dataset* ds, const QString& campo,
                                  const QString& campoData, int decimais, bool obrigatorio)
{
    InstalaFiltroNumero(caixa, SinalNegativo::Recusa);
    DefineRegraNumero(caixa, decimais, RegraDaCaixa(caixa).inteiros);
    if (rotulo)
        DefineNomeCaixa(caixa, QStringLiteral("Valor"));
    // A check of every post of the table, whatever hooks the module sets on it.
    ds->addPostCheck(caixa, [ds, campo, caixa] { return valorNaoNegativo(*ds, campo, NomeDaCaixa(caixa)); });
    if (obrigatorio)
        ds->addPostCheck(caixa, [ds, campo, caixa] { return valorPresente(*ds, campo, NomeDaCaixa(caixa)); });
    caixa->installEventFilter(new FiltroCaixaValor(caixa, rotulo, ds, m_moeda, campo, campoData));
}

void RegistroBase::adicionaMostraTipo(Dataset* ds, bool vazioAoInserir)
{
    ds->addCalculatedField(QStringLiteral("MostraTipo"), [vazioAoInserir](const Dataset& d) -> QVariant {
        if (vazioAoInserir && d.state() == Dataset::Insert)
            return QString();
        const QString t = d.asString(QStringLiteral("Tipo"));
        if (t == QLatin1String("1"))
            return QStringLiteral("Principal");
        if (t == QLatin1String("2"))
            return QStringLiteral("Custas");
        if (t == QLatin1String("3"))
            return QStringLiteral("Deduções");
        return QString();
    });
}

} // namespace quintara
