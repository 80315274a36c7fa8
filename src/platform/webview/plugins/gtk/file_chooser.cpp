// GTK 3 file chooser dialog, shown without a nested loop: the answer comes
// through the dialog's "response" signal.
#include <gtk/gtk.h>

#include <utility>

#include "platform/webview/plugins/file_chooser.hpp"

namespace kav::wv::plugins {
namespace {

// Owned by the dialog: a dialog destroyed without a response drops the
// callback, and with it the caller's pending answer.
struct PendingChoice {
  FileChooserDone done;
};

// Destroy notify for the dialog's data: frees the PendingChoice when the dialog drops it, whether
// or not a response ever came.
void delete_pending(gpointer data) { delete static_cast<PendingChoice*>(data); }

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  // Takes the callback out first: destroying the dialog below can free this PendingChoice, and the
  // local copy keeps the answer alive.
  FileChooserDone done = std::move(static_cast<PendingChoice*>(data)->done);
  if (!done) return;
  std::optional<std::vector<std::string>> paths;
  // Only Accept yields paths; Cancel, closing the window or any other response leaves paths empty,
  // which callers read as cancelled.
  if (response == GTK_RESPONSE_ACCEPT) {
    paths.emplace();
    // The list and each filename are newly allocated: each string is copied, then freed, then the
    // list itself.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* it = files; it != nullptr; it = it->next) {
      paths->emplace_back(static_cast<const char*>(it->data));
      g_free(it->data);
    }
    g_slist_free(files);
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  done(std::move(paths));
}

// The application's visible main window, so the chooser stays in front of it.
GtkWindow* visible_toplevel() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  // Stops at the first shown normal window; with none, the chooser gets no parent.
  for (GList* it = windows; it != nullptr && found == nullptr; it = it->next) {
    GtkWindow* window = GTK_WINDOW(it->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
        gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL) {
      found = window;
    }
  }
  g_list_free(windows);
  return found;
}

void show_chooser(FileChooserRequest request, FileChooserDone done) {
  const GtkFileChooserAction action =
      request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  // For example, a folder request with no title shows "Select Folder".
  const std::string title =
      !request.title.empty() ? request.title : (request.directory ? "Select Folder" : "Open File");
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), visible_toplevel(), action,
                                                  "_Cancel", GTK_RESPONSE_CANCEL,
                                                  request.directory ? "_Select" : "_Open",
                                                  GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, request.multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // An existing folder opens as the current folder; any other path is preselected as a file.
  if (!request.default_path.empty()) {
    if (g_file_test(request.default_path.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, request.default_path.c_str());
    } else {
      gtk_file_chooser_set_filename(chooser, request.default_path.c_str());
    }
  }
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  auto* pending = new PendingChoice{std::move(done)};
  // The dialog owns the PendingChoice; the signal handler only borrows the same pointer.
  g_object_set_data_full(G_OBJECT(dialog), "kav-pending-choice", pending, delete_pending);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_widget_show(dialog);
}

}  // namespace

// Hands out show_chooser itself, which returns once the dialog is shown.
FileChooser platform_file_chooser() { return show_chooser; }

}  // namespace kav::wv::plugins
