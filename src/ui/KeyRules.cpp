#include "KeyRules.h"

#include "Dialogs.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTimer>
#include <QValidator>

namespace quintara {

namespace {

const char* const kSemRegra = "quintaraSemRegraTeclas";

enum class Movimento { Nenhum, Proximo, Anterior };

Movimento movimentoDe(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return Movimento::Nenhum;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        return Movimento::Proximo;
    case Qt::Key_Up:
        return Movimento::Anterior;
    default:
        return Movimento::Nenhum;
    }
}

bool dentroDeGradeOuMemo(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w; p && p != janela; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p))
            return true;
        if (p->property(kSemRegra).toBool())
            return true;
    }
    return false;
}

bool segueRegra(const QWidget* w, const QWidget* janela, int tecla)
{
    if (dentroDeGradeOuMemo(w, janela))
        return false;
    if (qobject_cast<const QComboBox*>(w))
        return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QCheckBox*>(w);
}

// Moves the focus as Tab and Shift+Tab do between controls. Asked of the control's container, so that a
// control with its own idea of Tab (a date box walks its day, month and year) does not keep it.
struct MoveFoco : QWidget {
    static void move(QWidget* controle, bool proximo)
    {
        QWidget* base = controle->parentWidget() ? controle->parentWidget() : controle;
        bool (QWidget::*mover)(bool) = &MoveFoco::focusNextPrevChild;
        (base->*mover)(proximo);
    }
};

const char* const kRecusaMenos = "quintaraRecusaMenos";
const char* const kDecimais = "quintaraDecimais";
const char* const kInteiros = "quintaraInteiros";
const char* const kNome = "nomeCaixa";
const char* const kRecusada = "quintaraTextoRecusado";
const char* const kPermiteVazio = "quintaraPermiteVazio";
const char* const kFiltroNumero = "quintaraFiltroNumero";
const char* const kFocoVoltando = "quintaraFocoVoltando";
const char* const kCheia = "quintaraCaixaCheia";

// Tells the user once about a box's text (several exit rules may look at the same text on one exit).
void avisaUmaVez(QLineEdit* caixa, const QString& mensagem)
{
    if (const QVariant ja = caixa->property(kRecusada); ja.isValid() && ja.toString() == caixa->text())
        return;
    caixa->setProperty(kRecusada, caixa->text());
    Dialogs::instance().message(mensagem, MsgIcon::Error);
}

// A full box is told once, not for every key that follows; once its text changes, it is told again.
void avisaCaixaCheia(QLineEdit* caixa)
{
    if (caixa->property(kCheia).toBool())
        return;
    if (!caixa->property(kCheia).isValid())
        QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa] { caixa->setProperty(kCheia, false); });
    caixa->setProperty(kCheia, true);
    Dialogs::instance().message(MensagemCaixaCheia(NomeDaCaixa(caixa), caixa->maxLength()), MsgIcon::Error);
}

// Whether `n` more characters fit the box (what is selected gets replaced); if not, the user is told.
bool cabeNaCaixa(QLineEdit* caixa, qsizetype n)
{
    if (caixa->text().size() - caixa->selectedText().size() + n <= caixa->maxLength())
        return true;
    avisaCaixaCheia(caixa);
    return false;
}

// Every character typed into a number box stays in it, so that the one reader judges the whole text when the box
// is left (a "." or a letter dropped here would rescale the number without a word). Only two keys are handled:
// the keypad's decimal key types the decimal comma, and a key that would not fit the box is refused with a message
// (the box would otherwise drop it silently).
class FiltroNumero : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        auto* caixa = qobject_cast<QLineEdit*>(alvo);
        if (!caixa || e->type() != QEvent::KeyPress)
            return QObject::eventFilter(alvo, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if ((k->modifiers() & Qt::KeypadModifier) && (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma) &&
            k->text() != QLatin1String(",")) {
            QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier,
                              QStringLiteral(","), k->isAutoRepeat());
            QCoreApplication::sendEvent(caixa, &virgula);
            return true;
        }
        int imprimiveis = 0;
        for (QChar c : k->text())
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                ++imprimiveis;
        if (imprimiveis == 0 || caixa->isReadOnly())
            return false;
        return !cabeNaCaixa(caixa, imprimiveis);
    }
};

QString limpaRotulo(QString t)
{
    t.remove(u'&');
    t = t.trimmed();
    while (!t.isEmpty() && (t.endsWith(u':') || t.endsWith(u'.')))
        t.chop(1);
    return t.trimmed();
}

// The label just before the box in its row of the layout that holds it.
QString rotuloNoLayout(const QWidget* caixa, QLayout* layout)
{
    if (!layout)
        return {};
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(caixa))))
            return l->text();
    const int i = layout->indexOf(const_cast<QWidget*>(caixa));
    if (i < 0) {
        for (int k = 0; k < layout->count(); ++k)
            if (QLayout* filho = layout->itemAt(k)->layout())
                if (QString r = rotuloNoLayout(caixa, filho); !r.isEmpty())
                    return r;
        return {};
    }
    if (auto* grade = qobject_cast<QGridLayout*>(layout)) {
        int linha, coluna, rs, cs;
        grade->getItemPosition(i, &linha, &coluna, &rs, &cs);
        for (int c = coluna - 1; c >= 0; --c)
            if (QLayoutItem* it = grade->itemAtPosition(linha, c); it && it->widget()) {
                if (auto* l = qobject_cast<QLabel*>(it->widget()))
                    return l->text();
                break;
            }
        return {};
    }
    for (int k = i - 1; k >= 0; --k)
        if (QWidget* w = layout->itemAt(k)->widget()) {
            if (auto* l = qobject_cast<QLabel*>(w))
                return l->text();
            break;
        }
    return {};
}

class FiltroSaida : public QObject {
public:
    // The box's rule (RegraDaCaixa) says how its text is read and shown.
    explicit FiltroSaida(QLineEdit* caixa) : QObject(caixa), m_caixa(caixa) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (alvo != m_caixa)
            return QObject::eventFilter(alvo, e);
        if (e->type() == QEvent::FocusIn) {
            m_anterior = m_caixa->text();
        } else if (e->type() == QEvent::FocusOut) {
            const SaidaNumero s = JulgaSaidaNumero(m_caixa, !m_anterior.trimmed().isEmpty());
            if (s.tipo == SaidaNumero::Lida) {
                const RegraNumero r = RegraDaCaixa(m_caixa);
                // Two decimals always shown, further ones when they are there (the program's "##0.00##").
                QString mascara = QStringLiteral("0");
                if (r.decimais > 0)
                    mascara += u'.' + QString(qMin(r.decimais, 2), u'0') + QString(qMax(r.decimais - 2, 0), u'#');
                const QString lido = r.decimais >= 0 ? FormatFloat(mascara, s.valor) : LimpaNumero(m_caixa->text());
                if (lido != m_caixa->text())
                    m_caixa->setText(lido);
                m_anterior = lido;
            } else if (s.tipo == SaidaNumero::Vazia) {
                m_caixa->clear();
                m_anterior.clear();
            } else {
                m_caixa->setText(m_anterior);
                VoltaFocoAposRecusa(m_caixa, static_cast<QFocusEvent*>(e)->reason());
            }
        }
        return QObject::eventFilter(alvo, e);
    }

private:
    QLineEdit* m_caixa;
    QString m_anterior;
};

// Forgets the refusal of a box when the focus enters it again.
class FiltroEntrada : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            alvo->setProperty(kRecusada, QVariant());
        return QObject::eventFilter(alvo, e);
    }
};

// The box's width follows its rule. Set only when it changes: setting it puts the text back and loses the cursor
// and the selection.
void ajustaLargura(QLineEdit* caixa)
{
    if (const int n = ComprimentoMaximo(RegraDaCaixa(caixa)); caixa->maxLength() != n)
        caixa->setMaxLength(n);
}

void instalaFiltroEntrada(QLineEdit* caixa)
{
    // Marked by a property: the filter has no meta-object of its own for findChild to tell it apart.
    if (caixa->property("quintaraFiltroEntrada").toBool())
        return;
    caixa->setProperty("quintaraFiltroEntrada", true);
    caixa->installEventFilter(new FiltroEntrada(caixa));
    // A new text is a new question: its refusal is told again.
    QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa] { caixa->setProperty(kRecusada, QVariant()); });
}

} // namespace

KeyRules::KeyRules(QWidget* janela) : QObject(janela), m_janela(janela)
{
    // Watching at the application level sees the key before the control does (a spin box or combo box
    // would otherwise eat Up and Down) and covers controls added to the window later.
    qApp->installEventFilter(this);
}

KeyRules* KeyRules::instala(QWidget* janela)
{
    if (!janela)
        return nullptr;
    if (auto* existente = janela->findChild<KeyRules*>(QString(), Qt::FindDirectChildrenOnly))
        return existente;
    return new KeyRules(janela);
}

void KeyRules::excluiControle(QWidget* controle)
{
    if (controle)
        controle->setProperty(kSemRegra, true);
}

namespace {
// The masked date boxes of the windows ("99/99/9999") do not take a whole date outside the period the
// calculations support: its last digit is refused as the mask refuses a letter, whether typed or pasted. (The
// data-aware date box has a rule of its own, with a message; the runs check their dates too.)
class ValidadorDataSuportada : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        const std::optional<QDate> d = LeDataBR(texto);
        return d && !DataSuportada(*d) ? Invalid : Acceptable;
    }
};

void limitaDataMascarada(QObject* alvo)
{
    auto* e = qobject_cast<QLineEdit*>(alvo);
    if (e && !e->validator() && e->inputMask().startsWith(QStringLiteral("99/99/9999")) &&
        !alvo->inherits("quintara::DbDateEdit"))
        e->setValidator(new ValidadorDataSuportada(e));
}
} // namespace

bool KeyRules::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && m_janela && alvo->isWidgetType() &&
        m_janela->isAncestorOf(static_cast<QWidget*>(alvo)))
        limitaDataMascarada(alvo);
    if (evento->type() != QEvent::KeyPress || !alvo->isWidgetType() || !m_janela)
        return false;
    auto* w = static_cast<QWidget*>(alvo);
    // Only the first delivery, to the control that has the focus, and only inside this window.
    if (w != QApplication::focusWidget() || !m_janela->isAncestorOf(w))
        return false;
    const auto* k = static_cast<QKeyEvent*>(evento);
    // Enter on a focused button presses it, as Space does (outside a dialog Qt leaves Enter to the window).
    if (auto* botao = qobject_cast<QAbstractButton*>(w);
        botao && (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) && !dentroDeGradeOuMemo(w, m_janela) &&
        (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (botao->isEnabled() && !k->isAutoRepeat())
            botao->click();
        return true;
    }
    const Movimento m = movimentoDe(k);
    if (m == Movimento::Nenhum || !segueRegra(w, m_janela, k->key()))
        return false;
    MoveFoco::move(w, m == Movimento::Proximo);
    return true;
}

void InstalaFiltroNumero(QLineEdit* caixa, SinalNegativo sinal)
{
    if (!caixa)
        return;
    if (!caixa->property(kFiltroNumero).toBool()) {
        caixa->setProperty(kFiltroNumero, true);
        caixa->installEventFilter(new FiltroNumero(caixa));
    }
    caixa->setProperty(kRecusaMenos, sinal == SinalNegativo::Recusa);
    instalaFiltroEntrada(caixa);
    ajustaLargura(caixa);
}

namespace {
void recusaColado(QLineEdit* caixa, const QString& colado)
{
    Dialogs::instance().message(QStringLiteral("O campo \"%1\" aceita só algarismos: o texto colado \"%2\" não foi aceito !!")
                                    .arg(NomeDaCaixa(caixa), colado),
                                MsgIcon::Error);
}

// True when the key was refused (and told).
bool RecusaNaoAlgarismo(QLineEdit* caixa, QEvent* evento, const QString& outros)
{
    if (!caixa || evento->type() != QEvent::KeyPress || caixa->isReadOnly())
        return false;
    const auto* k = static_cast<QKeyEvent*>(evento);
    auto aceito = [&](QChar c) { return c.isDigit() || outros.contains(c); };
    if (k->matches(QKeySequence::Paste)) {
        const QString colado = QGuiApplication::clipboard()->text();
        for (QChar c : colado)
            if (!aceito(c)) {
                recusaColado(caixa, colado);
                return true;
            }
        return !cabeNaCaixa(caixa, colado.size());
    }
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = k->text();
    if (t.size() != 1 || t[0].unicode() < 0x20 || t[0].unicode() == 0x7f)
        return false;
    if (!aceito(t[0])) {
        Dialogs::instance().message(
            QStringLiteral("O campo \"%1\" aceita só algarismos: a tecla \"%2\" não foi aceita !!").arg(NomeDaCaixa(caixa), t),
            MsgIcon::Error);
        return true;
    }
    return !cabeNaCaixa(caixa, 1);
}

class FiltroAlgarismos : public QObject {
public:
    FiltroAlgarismos(QLineEdit* caixa, const QString& outros) : QObject(caixa), m_outros(outros) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        return RecusaNaoAlgarismo(qobject_cast<QLineEdit*>(alvo), e, m_outros) || QObject::eventFilter(alvo, e);
    }

private:
    QString m_outros;
};

// What reaches the box without a key press (the context menu's paste, a drop): a text holding another character
// is refused by the validator, and the box's inputRejected tells it. The validator keeps what it refused, the part
// the text would have gained, since the signal does not say.
class ValidadorAlgarismos : public QValidator {
public:
    ValidadorAlgarismos(QLineEdit* caixa, const QString& outros) : QValidator(caixa), m_caixa(caixa), m_outros(outros) {}

    State validate(QString& texto, int&) const override
    {
        for (QChar c : texto)
            if (!c.isDigit() && !m_outros.contains(c)) {
                m_recusado = inserido(m_anterior, texto);
                return Invalid;
            }
        return Acceptable;
    }

    // Told when the box turns a text away: one the validator refused, or one beyond the box's width. (The box asks
    // the validator again about the text it keeps before it says so.)
    void recusado()
    {
        if (!m_recusado.isEmpty())
            recusaColado(m_caixa, m_recusado);
        else
            avisaCaixaCheia(m_caixa);
        m_recusado.clear();
    }
    // The box took a text (the box's own text already holds the candidate while it is asked about it).
    void aceito(const QString& texto)
    {
        m_anterior = texto;
        m_recusado.clear();
    }

private:
    // What `novo` has that `antigo` has not: the text between their common start and their common end.
    static QString inserido(const QString& antigo, const QString& novo)
    {
        qsizetype ini = 0;
        while (ini < antigo.size() && ini < novo.size() && antigo[ini] == novo[ini])
            ++ini;
        qsizetype fim = 0;
        while (fim < antigo.size() - ini && fim < novo.size() - ini &&
               antigo[antigo.size() - 1 - fim] == novo[novo.size() - 1 - fim])
            ++fim;
        return novo.mid(ini, novo.size() - ini - fim);
    }

    QLineEdit* m_caixa;
    QString m_outros;
    QString m_anterior;
    mutable QString m_recusado;
};
} // namespace

void AceitaSoAlgarismos(QLineEdit* caixa, const QString& outros)
{
    if (!caixa)
        return;
    caixa->installEventFilter(new FiltroAlgarismos(caixa, outros));
    auto* validador = new ValidadorAlgarismos(caixa, outros);
    caixa->setValidator(validador);
    QObject::connect(caixa, &QLineEdit::inputRejected, validador, [validador] { validador->recusado(); });
    validador->aceito(caixa->text());
    QObject::connect(caixa, &QLineEdit::textChanged, validador, &ValidadorAlgarismos::aceito);
}

bool EhCaixaNumero(const QLineEdit* caixa)
{
    return caixa && (caixa->property(kFiltroNumero).toBool() || caixa->property(kDecimais).isValid());
}

void DefineRegraNumero(QLineEdit* caixa, int decimais, int inteiros)
{
    if (!caixa)
        return;
    caixa->setProperty(kDecimais, decimais);
    caixa->setProperty(kInteiros, inteiros);
    instalaFiltroEntrada(caixa);
    ajustaLargura(caixa);
}

RegraNumero RegraDaCaixa(const QLineEdit* caixa)
{
    RegraNumero r;
    if (!caixa)
        return r;
    r.aceitaNegativo = !caixa->property(kRecusaMenos).toBool();
    if (const QVariant d = caixa->property(kDecimais); d.isValid())
        r.decimais = d.toInt();
    if (const QVariant i = caixa->property(kInteiros); i.isValid())
        r.inteiros = i.toInt();
    return r;
}

void DefineNomeCaixa(QWidget* caixa, const QString& nome)
{
    if (caixa)
        caixa->setProperty(kNome, nome);
}

QString NomeDaCaixa(const QWidget* caixa)
{
    if (!caixa)
        return {};
    if (const QString n = caixa->property(kNome).toString(); !n.isEmpty())
        return n;
    if (const QWidget* janela = caixa->window())
        for (const QLabel* l : janela->findChildren<QLabel*>())
            if (l->buddy() == caixa && !limpaRotulo(l->text()).isEmpty())
                return limpaRotulo(l->text());
    if (const QWidget* pai = caixa->parentWidget()) {
        if (const QString r = limpaRotulo(rotuloNoLayout(caixa, pai->layout())); !r.isEmpty())
            return r;
        for (const QWidget* w = pai; w; w = w->parentWidget())
            if (auto* g = qobject_cast<const QGroupBox*>(w); g && !limpaRotulo(g->title()).isEmpty())
                return limpaRotulo(g->title());
    }
    QString nome = caixa->objectName();
    for (const char* prefixo : {"DBEdit", "Edit", "Edt"})
        if (nome.startsWith(QLatin1String(prefixo)) && nome.size() > int(qstrlen(prefixo))) {
            nome.remove(0, int(qstrlen(prefixo)));
            break;
        }
    return nome;
}

int ComprimentoMaximo(const RegraNumero& regra)
{
    const int inteiros = qMax(1, regra.inteiros);
    // "R$ ", the sign (judged by the reader), the digits and their marks, the comma and the decimals.
    int n = 3 + 1 + inteiros + (inteiros - 1) / 3;
    if (regra.decimais != 0)
        n += 1 + (regra.decimais > 0 ? regra.decimais : 18);
    // One more: a longer paste, which the box cuts to its width, is then still too long to be read as a number.
    return n + 1;
}

std::optional<double> LeCaixaNumero(QLineEdit* caixa)
{
    if (!caixa)
        return std::nullopt;
    if (caixa->text().trimmed().isEmpty()) {
        avisaUmaVez(caixa, MensagemNumeroInvalido(NomeDaCaixa(caixa), caixa->text(), QStringLiteral("o campo está vazio")));
        return std::nullopt;
    }
    QString motivo;
    if (const auto v = LeNumeroDaCaixa(caixa->text(), RegraDaCaixa(caixa), &motivo))
        return static_cast<double>(*v);
    avisaUmaVez(caixa, MensagemNumeroInvalido(NomeDaCaixa(caixa), caixa->text(), motivo));
    return std::nullopt;
}

void PermiteVazio(QLineEdit* caixa, bool permite)
{
    if (caixa)
        caixa->setProperty(kPermiteVazio, permite);
}

bool CaixaPermiteVazio(const QLineEdit* caixa) { return caixa && caixa->property(kPermiteVazio).toBool(); }

bool TextoSemNumero(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || t == QLatin1String("-");
}

SaidaNumero JulgaSaidaNumero(QLineEdit* caixa, bool tinhaValor)
{
    if (!caixa)
        return {};
    if (TextoSemNumero(caixa->text())) {
        if (tinhaValor && CaixaPermiteVazio(caixa) && caixa->text().trimmed().isEmpty()) {
            avisaUmaVez(caixa, MensagemValorRemovido(NomeDaCaixa(caixa)));
            return {SaidaNumero::Vazia};
        }
        if (!tinhaValor && caixa->text().trimmed().isEmpty())
            return {SaidaNumero::Vazia};
        if (tinhaValor && caixa->text().trimmed().isEmpty()) {
            avisaUmaVez(caixa, MensagemCaixaVazia(NomeDaCaixa(caixa)));
            return {SaidaNumero::Recusada};
        }
    }
    if (const auto v = LeCaixaNumero(caixa))
        return {SaidaNumero::Lida, *v};
    return {SaidaNumero::Recusada};
}

void VoltaFocoAposRecusa(QLineEdit* caixa, Qt::FocusReason razao)
{
    // A message box or a menu that took the focus for a moment is not the user moving on.
    if (!caixa || razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
        return;
    const QPointer<QLineEdit> c(caixa);
    const QPointer<QWidget> seguinte(QApplication::focusWidget());
    caixa->setProperty(kFocoVoltando, true);
    QTimer::singleShot(0, caixa, [c, seguinte] {
        if (!c)
            return;
        c->setProperty(kFocoVoltando, QVariant());
        // Only while the focus is still where the exit left it: a later move by the user or the program stands.
        if (c->isVisible() && c->isEnabled() && QApplication::focusWidget() == seguinte.data())
            c->setFocus(Qt::OtherFocusReason);
    });
}

bool FocoVoltando(const QWidget* caixa) { return caixa && caixa->property(kFocoVoltando).toBool(); }

void AvisaUmaVez(QLineEdit* caixa, const QString& mensagem)
{
    if (caixa)
        avisaUmaVez(caixa, mensagem);
}

void EsqueceRecusa(QLineEdit* caixa)
{
    if (caixa)
        caixa->setProperty(kRecusada, QVariant());
}

void LimpaAoSair(QLineEdit* caixa, int decimais, int inteiros)
{
    if (!caixa)
        return;
    DefineRegraNumero(caixa, decimais, inteiros);
    caixa->installEventFilter(new FiltroSaida(caixa));
}

void ConfiguraCaixaNumero(QLineEdit* caixa, SinalNegativo sinal, int decimais, int inteiros)
{
    InstalaFiltroNumero(caixa, sinal);
    LimpaAoSair(caixa, decimais, inteiros);
}

QLineEdit* caixaData(const QString& nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(100);
    return e;
}

} // namespace quintara
