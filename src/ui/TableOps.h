#pragma once

namespace quintara {
class Dataset;

// Opens a table; on failure shows "Não Foi Possível abrir a tabela "<nome>"" and returns false.
// The caller keeps the hourglass it set; the message is shown with the normal cursor.
bool AbreTabela(Dataset& table);

// Before leaving a record being edited: asks whether to post ("Deseja Alterar Registro ?" or
// "Deseja Gravar Novo Registro ?"); Yes posts, No cancels; browsing tables are left alone.
// Returns false only when the post was asked for and failed (the record stays in edit).
// podeCancelar (closing a window): the question also offers "Cancelar", which leaves the record in edit and
// returns false, so the user goes back to it.
bool ConfirmaGravacao(Dataset& table, bool podeCancelar = false);

// Routes the data errors of every Dataset, and the settings file's write failures, to the dialogs service (done
// once at start-up and by tests).
void installDatasetErrorReporter();
} // namespace quintara
