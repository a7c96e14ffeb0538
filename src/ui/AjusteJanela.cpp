#include "AjusteJanela.h"

#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

namespace quintara {

namespace {

const char* const PropriedadeProjetado = "tamanhoProjetado";

// Keeps an MDI child's frame at its content's size, within the room the MDI area gives it. A window taller or
// wider than that room (a small laptop screen) gets its content inside a scroll area, so nothing is out of reach;
// a panel that opens inside the window grows the frame instead of squeezing the controls together. A fixed frame
// follows its content both ways; one the user may resize only grows.
class AjusteQuadro : public QObject {
public:
    AjusteQuadro(QWidget* janela, QMdiSubWindow* sub, bool fixo)
        : QObject(janela), m_janela(janela), m_sub(sub), m_fixo(fixo)
    {
        janela->installEventFilter(this);
    }
    void fixa()
    {
        m_fixo = true;
        if (!m_rolagem)
            m_borda = QSize();   // the dialog frame has its own title bar
    }

    void ajusta()
    {
        m_pendente = false;
        if (!m_sub || !m_janela)
            return;
        if (m_borda.isEmpty() && !m_rolagem) {
            m_borda = m_sub->sizeHint() - m_janela->sizeHint().expandedTo(m_janela->minimumSize());
            m_minimo = m_janela->minimumSize();
        }
        const QSize projetado = m_janela->property(PropriedadeProjetado).toSize();
        // A window with a designed size scrolls from the start: moving its controls into a scroll area later, when a
        // panel opens, would take the focus from the panel that just took it.
        if (projetado.isValid() && !m_rolagem)
            envolve();
        const QWidget* conteudo = m_rolagem ? m_rolagem->widget() : m_janela.data();
        // A window of fixed size asks for that size, not for the larger one its layout would like.
        const QSize conteudoDesejado = conteudo->sizeHint()
                                           .boundedTo(conteudo->maximumSize())
                                           .expandedTo(conteudo->minimumSizeHint())
                                           .expandedTo(m_minimo);
        const QSize desejado = conteudoDesejado + m_borda;
        QSize espaco = desejado;
        if (QMdiArea* area = m_sub->mdiArea()) {
            const QSize vista = area->viewport()->size();
            // Before the area has been laid out its size means nothing.
            if (vista.width() > 200 && vista.height() > 200)
                espaco = QSize(std::max(200, vista.width() - std::max(0, m_sub->x())),
                               std::max(200, vista.height() - std::max(0, m_sub->y())));
        }
        // A window with a designed size never opens larger than it; a panel opened in it later (a pick list) grows
        // the frame within the area, rather than pushing the controls under it out of view.
        if (projetado.isValid() && !m_aberta)
            espaco = espaco.boundedTo(projetado + m_borda);
        if (m_sub->isVisible() && m_janela->isVisible())
            m_aberta = true;
        QSize alvo = desejado;
        if (desejado.width() > espaco.width() || desejado.height() > espaco.height()) {
            if (!m_rolagem)
                envolve();
            const int barra = m_sub->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            if (desejado.height() > espaco.height())
                alvo.rwidth() += barra;
            if (alvo.width() > espaco.width())
                alvo.rheight() += barra;
            alvo = alvo.boundedTo(espaco);
        }
        if (m_rolagem) {
            QWidget* rolado = m_rolagem->widget();
            // The frame may be smaller than the window's content (changing the frame's flags sets the window's
            // minimum size again).
            if (m_janela->minimumSize() != QSize(0, 0))
                m_janela->setMinimumSize(0, 0);
            // Scrolled content keeps the room it asks for rather than being squeezed into the view.
            if (rolado->minimumSize() != conteudoDesejado)
                rolado->setMinimumSize(conteudoDesejado);
        }
        if (m_fixo) {
            if (m_sub->size() != alvo || m_sub->minimumSize() != alvo)
                m_sub->setFixedSize(alvo);
        } else if (desejado != m_ultimoDesejado) {
            // A window the user may resize is set again only when its content asks for another size, and then
            // only grows to make room for what appeared in it.
            m_ultimoDesejado = desejado;
            const QSize novo = m_sub->size().expandedTo(alvo).boundedTo(espaco);
            if (novo != m_sub->size())
                m_sub->resize(novo);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest && !m_pendente) {
            m_pendente = true;
            QTimer::singleShot(0, this, [this] { ajusta(); });
        }
        return QObject::eventFilter(o, e);
    }

private:
    void envolve()
    {
        QLayout* layout = m_janela->layout();
        if (!layout)
            return;
        auto* conteudo = new QWidget;
        conteudo->setObjectName(QStringLiteral("ConteudoJanela"));
        // A window of fixed size hands that size to its content: the window itself may now be smaller.
        m_janela->setMinimumSize(0, 0);
        m_janela->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        conteudo->setLayout(layout);   // takes the layout with its widgets along
        m_rolagem = new QScrollArea(m_janela);
        m_rolagem->setObjectName(QStringLiteral("RolagemJanela"));
        m_rolagem->setFrameShape(QFrame::NoFrame);
        m_rolagem->setWidgetResizable(true);
        m_rolagem->setWidget(conteudo);
        auto* externo = new QVBoxLayout(m_janela);
        externo->setContentsMargins(0, 0, 0, 0);
        externo->addWidget(m_rolagem);
        // Widgets the window places by hand stay above the scrolled content.
        m_rolagem->lower();
        m_rolagem->show();
        conteudo->installEventFilter(this);
    }

    QPointer<QWidget> m_janela;
    QPointer<QMdiSubWindow> m_sub;
    QPointer<QScrollArea> m_rolagem;
    QSize m_borda;
    QSize m_minimo;
    QSize m_ultimoDesejado;
    bool m_fixo = false;
    bool m_pendente = false;
    bool m_aberta = false;   // shown once at its designed size
};

} // namespace

void ajustaAoConteudo(QMdiSubWindow* sub, QWidget* janela, bool fixo)
{
    if (!sub || !janela)
        return;
    auto* ajuste = static_cast<AjusteQuadro*>(janela->property("ajusteQuadro").value<QObject*>());
    if (!ajuste) {
        ajuste = new AjusteQuadro(janela, sub, fixo);
        janela->setProperty("ajusteQuadro", QVariant::fromValue<QObject*>(ajuste));
    } else if (fixo) {
        ajuste->fixa();
    }
    ajuste->ajusta();
}

void defineTamanhoProjetado(QWidget* janela, const QSize& tamanho)
{
    if (janela)
        janela->setProperty(PropriedadeProjetado, tamanho);
}

void mostraNaRolagem(QWidget* painel)
{
    if (!painel)
        return;
    // After the frame has grown (its own deferred adjustment) and the content has been laid out again.
    QTimer::singleShot(0, painel, [painel] {
        QTimer::singleShot(0, painel, [painel] {
            for (QWidget* p = painel->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(painel)) {
                    area->ensureWidgetVisible(painel, 0, 0);
                    return;
                }
        });
    });
}

} // namespace quintara
