// The dialog plug-in's GTK chooser on a virtual display: the page's options
// reach the dialog, and its answer (or the lack of one) reaches the caller.
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/webview/plugins/file_chooser.hpp"

namespace kav::wv::plugins {
namespace {

namespace fs = std::filesystem;
using Choice = std::optional<std::vector<std::string>>;

class FileChooserOnDisplay : public ::testing::Test {
 protected:
  // gtk_init_check returns false when no display can be opened. The suite then stops with one
  // hint, instead of each test failing when it creates a widget.
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "run under xvfb-run"; }

  void SetUp() override {
    // The process id in the name keeps two runs of the suite on one machine from sharing, or
    // deleting, each other's folder.
    folder_ = fs::temp_directory_path() / ("chooser-" + std::to_string(getpid()));
    // create_directories also creates folder_ itself. The first test can then use it as the
    // chooser's default path and select "docs" inside it.
    fs::create_directories(folder_ / "docs");
  }
  void TearDown() override {
    // An assertion that fails returns before the dialog is answered. Destroying leftovers here
    // keeps that chooser out of the next test's count.
    for (GtkWidget* dialog : open_choosers()) gtk_widget_destroy(dialog);
    fs::remove_all(folder_);
  }

  // The plug-in does not hand its dialog back, so the tests find it among GTK's toplevel windows.
  // Only visible choosers count, so a chooser hidden after its answer no longer shows up.
  static std::vector<GtkWidget*> open_choosers() {
    std::vector<GtkWidget*> found;
    // The returned list is new but does not reference its widgets, so only the list is freed
    // below.
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it != nullptr; it = it->next) {
      if (GTK_IS_FILE_CHOOSER_DIALOG(it->data) && gtk_widget_get_visible(GTK_WIDGET(it->data))) {
        found.push_back(GTK_WIDGET(it->data));
      }
    }
    g_list_free(windows);
    return found;
  }

  // Runs the loop until `done` holds or a bound passes.
  template <typename Done>
  static bool iterate_until(Done done, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Each pass drains every pending event without blocking, then sleeps 10 ms. This gives work
    // the chooser does in idle or asynchronous steps a chance to finish.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
      g_usleep(10000);
    }
    // done() is checked once more, so a condition that became true on the last pass still counts.
    return done();
  }

  fs::path folder_;
};

TEST_F(FileChooserOnDisplay, FolderChooserShowsTheOptionsAndAnswersTheChosenFolder) {
  // The outer optional records whether the callback ran at all. The inner Choice records whether
  // paths came back, so a cancel shows as an outer value holding an empty Choice.
  std::optional<Choice> answer;
  platform_file_chooser()(
      FileChooserRequest{.directory = true, .multiple = false, .title = "Select folder to index",
                         .default_path = folder_.string()},
      [&](Choice paths) { answer = std::move(paths); });
  // No loop is run first: the call is expected to have shown exactly one chooser by the time it
  // returns.
  std::vector<GtkWidget*> dialogs = open_choosers();
  ASSERT_EQ(dialogs.size(), 1u);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialogs[0]);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialogs[0])), "Select folder to index");
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(chooser));

  const std::string docs = (folder_ / "docs").string();
  // The selection is repeated on each pass until the chooser reports it. The loop stops when the
  // first returned filename equals docs, for example "/tmp/chooser-4321/docs".
  ASSERT_TRUE(iterate_until([&] {
    gtk_file_chooser_select_filename(chooser, docs.c_str());
    GSList* chosen = gtk_file_chooser_get_filenames(chooser);
    const bool selected = chosen != nullptr && docs == static_cast<const char*>(chosen->data);
    g_slist_free_full(chosen, g_free);
    return selected;
  })) << "the chooser never selected " << docs;
  // gtk_dialog_response emits the response signal directly, in place of a click. The callback must
  // already have run when it returns, because nothing iterates the loop afterwards.
  gtk_dialog_response(GTK_DIALOG(dialogs[0]), GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ(**answer, std::vector<std::string>{docs});
  EXPECT_TRUE(open_choosers().empty());
}

TEST_F(FileChooserOnDisplay, FileChooserAllowsManyAndCancelAnswersNothing) {
  std::optional<Choice> answer;
  platform_file_chooser()(FileChooserRequest{.directory = false, .multiple = true},
                          [&](Choice paths) { answer = std::move(paths); });
  std::vector<GtkWidget*> dialogs = open_choosers();
  ASSERT_EQ(dialogs.size(), 1u);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialogs[0]);
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(chooser));
  // The request gives no title, so this is the title the dialog falls back to.
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialogs[0])), "Open File");

  gtk_dialog_response(GTK_DIALOG(dialogs[0]), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
}

TEST_F(FileChooserOnDisplay, AChooserDestroyedWithoutAnswerDropsTheCallback) {
  // The shared_ptr copied into the callback acts as a probe: after the test drops its own
  // reference, only the callback's copy keeps the int alive.
  auto sentinel = std::make_shared<int>(0);
  bool called = false;
  platform_file_chooser()(FileChooserRequest{.directory = true},
                          [&called, sentinel](Choice) { called = true; });
  std::weak_ptr<int> watch = sentinel;
  sentinel.reset();
  ASSERT_FALSE(watch.expired()) << "the chooser keeps the callback while open";
  std::vector<GtkWidget*> dialogs = open_choosers();
  ASSERT_EQ(dialogs.size(), 1u);
  // The widget is destroyed without any response being emitted.
  gtk_widget_destroy(dialogs[0]);
  EXPECT_FALSE(called);
  // An expired watch shows that the plug-in freed the callback and everything it captured.
  EXPECT_TRUE(watch.expired()) << "the callback (and the page's pending call in it) was kept";
}

}  // namespace
}  // namespace kav::wv::plugins
