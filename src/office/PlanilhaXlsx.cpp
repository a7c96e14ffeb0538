#include "PlanilhaXlsx.h"
#include "core/ErrosSistema.h"

#include "core/Substituicao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace quintara {

namespace {

// libxlsxwriter writes its zip through the system minizip, and QuaZip (which reads workbooks elsewhere in the
// program) exports minizip's function names with other signatures. Linked together, one of them calls the other's
// zipOpen3 and crashes. So the writer is loaded on its own with its dependencies bound first (RTLD_DEEPBIND), and
// called through this table.
struct Xlsx {
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&::worksheet_write_blank) worksheet_write_blank = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    bool ok = false;
    QString erro;
};

#if defined(__SANITIZE_ADDRESS__)
#define QUINTARA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUINTARA_ASAN 1
#endif
#endif

void* carrega(const char* nome)
{
#ifdef QUINTARA_ASAN
    // The address sanitizer refuses RTLD_DEEPBIND (its interceptors would be bypassed). A link namespace of
    // its own isolates the writer and its minizip just as well; the writer is not instrumented either way.
    return dlmopen(LM_ID_NEWLM, nome, RTLD_NOW | RTLD_LOCAL);
#else
    return dlopen(nome, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
#endif
}

const Xlsx& xlsx()
{
    static const Xlsx x = [] {
        Xlsx t;
        void* h = carrega("libxlsxwriter.so.4");
        if (!h)
            h = carrega("libxlsxwriter.so");
        if (!h) {
            t.erro = QString::fromLocal8Bit(dlerror());
            return t;
        }
        bool completo = true;
        auto liga = [&](auto& f, const char* nome) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(h, nome));
            completo = completo && f;
        };
        liga(t.workbook_new, "workbook_new");
        liga(t.workbook_add_worksheet, "workbook_add_worksheet");
        liga(t.workbook_add_format, "workbook_add_format");
        liga(t.workbook_close, "workbook_close");
        liga(t.format_set_bold, "format_set_bold");
        liga(t.format_set_num_format, "format_set_num_format");
        liga(t.worksheet_write_string, "worksheet_write_string");
        liga(t.worksheet_write_number, "worksheet_write_number");
        liga(t.worksheet_write_datetime, "worksheet_write_datetime");
        liga(t.worksheet_write_blank, "worksheet_write_blank");
        liga(t.worksheet_set_column, "worksheet_set_column");
        liga(t.lxw_strerror, "lxw_strerror");
        t.ok = completo;
        if (!completo)
            t.erro = QStringLiteral("biblioteca libxlsxwriter incompleta");
        return t;
    }();
    return x;
}

} // namespace

PlanilhaXlsx::PlanilhaXlsx(const QString& caminho) : m_caminho(caminho)
{
    if (!xlsx().ok)
        return;
    // The writer needs a file name. It is given a file in memory with no name anywhere (reached through the
    // process's own descriptor), so nothing is ever written under a name of the user's folder but the workbook
    // itself, which then replaces the old file in one step; a program killed meanwhile leaves nothing behind.
    m_memoria = ::memfd_create("planilha", MFD_CLOEXEC);
    if (m_memoria >= 0) {
        m_temporario = QStringLiteral("/proc/self/fd/%1").arg(m_memoria);
    } else {
        // No such files here: a temporary file of the system's own folder, removed with this object.
        m_reserva = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quintara-planilha-XXXXXX.xlsx"));
        if (!m_reserva->open())
            return;
        m_temporario = m_reserva->fileName();
    }
    m_livro = xlsx().workbook_new(QFile::encodeName(m_temporario).constData());
}

PlanilhaXlsx::~PlanilhaXlsx()
{
    if (!m_fechado && m_livro)
        xlsx().workbook_close(m_livro);
    if (m_memoria >= 0)
        ::close(m_memoria);
}

void PlanilhaXlsx::anota(int codigo)
{
    if (codigo != LXW_NO_ERROR && m_erro == LXW_NO_ERROR)
        m_erro = codigo;
}

bool PlanilhaXlsx::adicionaFolha(const QString& nome)
{
    if (!m_livro)
        return false;
    lxw_worksheet* f = xlsx().workbook_add_worksheet(m_livro, nome.isEmpty() ? nullptr : nome.toUtf8().constData());
    if (!f)
        return false;
    m_folha = f;
    return true;
}

lxw_worksheet* PlanilhaXlsx::folha()
{
    if (!m_folha && m_livro)
        adicionaFolha(QString());
    return m_folha;
}

lxw_format* PlanilhaXlsx::formato(const Estilo& estilo)
{
    if (!m_livro || (!estilo.negrito && estilo.formato.isEmpty()))
        return nullptr;
    const QString chave = (estilo.negrito ? QStringLiteral("b|") : QStringLiteral("n|")) + estilo.formato;
    if (lxw_format* f = m_formatos.value(chave))
        return f;
    lxw_format* f = xlsx().workbook_add_format(m_livro);
    if (estilo.negrito)
        xlsx().format_set_bold(f);
    if (!estilo.formato.isEmpty())
        xlsx().format_set_num_format(f, estilo.formato.toUtf8().constData());
    m_formatos.insert(chave, f);
    return f;
}

void PlanilhaXlsx::texto(int linha, int coluna, const QString& texto, const Estilo& estilo)
{
    if (lxw_worksheet* f = folha())
        anota(xlsx().worksheet_write_string(f, lxw_row_t(linha), lxw_col_t(coluna), texto.toUtf8().constData(),
                                     formato(estilo)));
}

void PlanilhaXlsx::numero(int linha, int coluna, double valor, const Estilo& estilo)
{
    if (lxw_worksheet* f = folha())
        anota(xlsx().worksheet_write_number(f, lxw_row_t(linha), lxw_col_t(coluna), valor, formato(estilo)));
}

void PlanilhaXlsx::data(int linha, int coluna, const QDate& dia, const Estilo& estilo)
{
    lxw_worksheet* f = folha();
    if (!f)
        return;
    if (!dia.isValid()) {
        anota(xlsx().worksheet_write_blank(f, lxw_row_t(linha), lxw_col_t(coluna), formato(estilo)));
        return;
    }
    lxw_datetime d = {dia.year(), dia.month(), dia.day(), 0, 0, 0.0};
    anota(xlsx().worksheet_write_datetime(f, lxw_row_t(linha), lxw_col_t(coluna), &d, formato(estilo)));
}

void PlanilhaXlsx::larguraColuna(int coluna, double largura)
{
    if (lxw_worksheet* f = folha())
        anota(xlsx().worksheet_set_column(f, lxw_col_t(coluna), lxw_col_t(coluna), largura, nullptr));
}

bool PlanilhaXlsx::fecha(QString* erro)
{
    auto falha = [&](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    if (m_fechado)
        return falha(QStringLiteral("A planilha já foi gravada."));
    m_fechado = true;
    if (!xlsx().ok)
        return falha(QStringLiteral("Não foi possível carregar o gravador de planilhas: %1.").arg(xlsx().erro));
    if (!m_livro)
        return falha(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(m_caminho));
    folha();   // a workbook needs at least one sheet
    const lxw_error r = xlsx().workbook_close(m_livro);
    m_livro = nullptr;
    if (m_erro != LXW_NO_ERROR)
        return falha(QStringLiteral("Erro ao montar a planilha: %1.")
                         .arg(QString::fromUtf8(xlsx().lxw_strerror(lxw_error(m_erro)))));
    if (r != LXW_NO_ERROR) {
        // The writer's own texts are English; a full or closed disk is told in words the user can act on.
        const int disco = ErroDoDisco();
        return falha(TextoFalhaGravacao(m_reserva ? m_temporario : m_caminho, disco, QStringLiteral("a planilha ")));
    }
    QFile montada;
    const int descritor = m_memoria >= 0 ? m_memoria : m_reserva->handle();
    if (!montada.open(descritor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !montada.seek(0))
        return falha(QStringLiteral("Não foi possível ler a planilha montada para \"%1\".").arg(m_caminho));
    return SubstituiArquivo(m_caminho, montada, erro, QStringLiteral("a planilha "));
}

} // namespace quintara
