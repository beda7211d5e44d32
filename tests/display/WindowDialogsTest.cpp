/*
 * Tests the GTK message boxes by letting each box's own modal loop run a timer that finds the
 * mapped box, records its title, type, button labels, modality and keep-above state, then sends it
 * one key. The box's call returns only when a key answers it or the timer gives up and cancels it,
 * so each test checks both what was on screen and the value returned. WhileUp sets the timer up
 * before the box is shown and removes it afterwards; the fixture holds the screen lock for the
 * whole test and clears the answer hook. The file builds only when GTK is available.
 */
#ifdef RUPINAKO_HAVE_GTK

#include "platform/display/WindowDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/WindowTestSupport.h"

namespace {

// What a box looked like while it was up, and how the test answered it.
struct TSeenBox {
    bool Found = false;
    std::string Title;
    GtkMessageType Type = GTK_MESSAGE_OTHER;
    std::vector<std::string> Buttons;   // labels as given to GTK, in order
    // Starts true and is cleared by any button without underline mnemonics, so it is true only
    // when every button has them.
    bool Mnemonics = true;
    bool Modal = false;
    bool KeptAbove = false;
    guint Key = 0;                      // the key the test pressed
    guint KeyState = 0;                 // with these modifiers
    // Counts the 10 ms ticks spent waiting, first for the box to appear and then for it to close.
    int Attempts = 0;
};

// When several message dialogs are mapped, the last one in the toplevel list is returned.
GtkMessageDialog* VisibleBox()
{
    GtkMessageDialog* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* it = toplevels; it; it = it->next)
        if (GTK_IS_MESSAGE_DIALOG(it->data) && gtk_widget_get_mapped(GTK_WIDGET(it->data)))
            found = GTK_MESSAGE_DIALOG(it->data);
    g_list_free(toplevels);
    return found;
}

// Reads the window manager's state atoms, up to the requested length, and looks for the keep-above
// state.
bool HasAboveState(GdkWindow* window)
{
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    bool above = false;
    if (gdk_property_get(window, gdk_atom_intern("_NET_WM_STATE", FALSE), gdk_atom_intern("ATOM", FALSE), 0, 64, FALSE,
                         &type, &format, &length, &data)) {
        auto* atoms = reinterpret_cast<GdkAtom*>(data);
        // The returned length is in bytes, so dividing by the atom size gives the atom count.
        for (size_t i = 0; i < size_t(length) / sizeof(GdkAtom); ++i)
            above |= atoms[i] == gdk_atom_intern("_NET_WM_STATE_ABOVE", FALSE);
    }
    g_free(data);
    return above;
}

// Runs inside the box's own loop: looks at the box once it is up, then
// presses the key. Gives up (closing the box) rather than hang a test.
gboolean InspectAndPress(gpointer data)
{
    // The first tick that finds the box records it and presses the key; later ticks only wait for
    // it to close.
    auto* seen = static_cast<TSeenBox*>(data);
    GtkMessageDialog* box = VisibleBox();
    // After 500 ticks, about five seconds, the timer stops with Found still false, and the test's
    // assert then fails.
    if (!box) {
        if (++seen->Attempts < 500)
            return G_SOURCE_CONTINUE;
        return G_SOURCE_REMOVE;
    }
    if (!seen->Found) {
        seen->Found = true;
        seen->Title = gtk_window_get_title(GTK_WINDOW(box)) ? gtk_window_get_title(GTK_WINDOW(box)) : "";
        g_object_get(box, "message-type", &seen->Type, nullptr);
        seen->Modal = gtk_window_get_modal(GTK_WINDOW(box));
        seen->KeptAbove = HasAboveState(gtk_widget_get_window(GTK_WIDGET(box)));
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget* actions = gtk_dialog_get_action_area(GTK_DIALOG(box));
        G_GNUC_END_IGNORE_DEPRECATIONS
        GList* buttons = gtk_container_get_children(GTK_CONTAINER(actions));
        for (GList* it = buttons; it; it = it->next)
            if (GTK_IS_BUTTON(it->data)) {
                seen->Buttons.push_back(gtk_button_get_label(GTK_BUTTON(it->data)));
                // The use-underline flag is what makes a letter such as Y in a label act as a
                // mnemonic.
                seen->Mnemonics &= bool(gtk_button_get_use_underline(GTK_BUTTON(it->data)));
            }
        g_list_free(buttons);
        // Synthesises the key on the box's own window, with the modifier state the case asked for.
        PutKey(gtk_widget_get_window(GTK_WIDGET(box)), seen->Key, seen->KeyState);
        return G_SOURCE_CONTINUE;   // come back: if the key did nothing, close it below
    }
    // A key that did not close the box gets another 500 ticks before the box is cancelled and the
    // test is failed.
    if (++seen->Attempts < 500)
        return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
    ADD_FAILURE() << "the key did not close the box";
    return G_SOURCE_REMOVE;
}

class WindowDialogsTest : public testing::Test {
protected:
    // The display check comes first, so a skipped test never takes the lock.
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        Lock = std::make_unique<TScreenLock>();
        unsetenv("RUPINAKO_TEST_AUTOANSWER");
    }
    void TearDown() override { Lock.reset(); }
    std::unique_ptr<TScreenLock> Lock;
    // Shows a box through run(), with the test looking at it and pressing key.
    TSeenBox WhileUp(guint key, const std::function<void()>& run, guint state = 0)
    {
        // The timer gets the address of this local, which outlives it because run() blocks until
        // the box is gone.
        TSeenBox seen;
        seen.Key = key;
        seen.KeyState = state;
        guint source = g_timeout_add(10, InspectAndPress, &seen);
        run();
        // The timer may have removed itself already, and removing an id that is gone would be an
        // error, so it is looked up first.
        if (g_main_context_find_source_by_id(nullptr, source))
            g_source_remove(source);
        return seen;
    }
};

std::vector<std::string> Labels(std::initializer_list<const char*> labels)
{
    return std::vector<std::string>(labels.begin(), labels.end());
}

// Enter takes the default answer, which is yes, while Escape gives no.
TEST_F(WindowDialogsTest, ConfirmationEnterAnswersYesAndEscapeNo)
{
    TConfirmAnswer answer = TConfirmAnswer::No;
    TSeenBox seen = WhileUp(
        GDK_KEY_Return, [&] { answer = ShowGtkConfirm("確認", "インフォメーションを参照しますか？"); });
    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(answer, TConfirmAnswer::Yes);
    EXPECT_EQ(seen.Title, "確認");
    EXPECT_EQ(seen.Type, GTK_MESSAGE_QUESTION);
    EXPECT_EQ(seen.Buttons, Labels({"はい(_Y)", "いいえ(_N)"}));
    EXPECT_TRUE(seen.Mnemonics);
    EXPECT_TRUE(seen.Modal);
    EXPECT_TRUE(seen.KeptAbove);

    seen = WhileUp(GDK_KEY_Escape, [&] { answer = ShowGtkConfirm("確認", "インフォメーションを参照しますか？"); });
    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(answer, TConfirmAnswer::No);

    // The accelerator letters, with Alt (GTK's mnemonics) and without.
    struct Case {
        guint Key, State;
        TConfirmAnswer Answer;
    } cases[] = {{GDK_KEY_n, GDK_MOD1_MASK, TConfirmAnswer::No}, {GDK_KEY_y, GDK_MOD1_MASK, TConfirmAnswer::Yes},
        {GDK_KEY_n, 0, TConfirmAnswer::No}, {GDK_KEY_y, 0, TConfirmAnswer::Yes}};
    for (const Case& c : cases) {
        // The answer starts as the opposite of the one expected, so a box that returned nothing of
        // its own could not pass.
        answer = c.Answer == TConfirmAnswer::Yes ? TConfirmAnswer::No : TConfirmAnswer::Yes;
        seen = WhileUp(c.Key, [&] { answer = ShowGtkConfirm("確認", "Q"); }, c.State);
        ASSERT_TRUE(seen.Found);
        EXPECT_TRUE(answer == c.Answer) << gdk_keyval_name(c.Key) << " state " << c.State;
    }
}

TEST_F(WindowDialogsTest, PlainAndErrorBoxesHaveOneOkButton)
{
    TSeenBox seen = WhileUp(
        GDK_KEY_Return, [] { ShowGtkMessageBox("ルピナコ１：１", "計 3 枚のファイルが作成されました。"); });
    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(seen.Title, "ルピナコ１：１");
    // GTK_MESSAGE_OTHER is the type that shows no icon.
    EXPECT_EQ(seen.Type, GTK_MESSAGE_OTHER);   // no icon
    EXPECT_EQ(seen.Buttons, Labels({"OK"}));

    seen = WhileUp(GDK_KEY_Escape, [] { ShowGtkErrorBox("ルピナコ１：１", "ビットマップイメージが不正です"); });
    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(seen.Type, GTK_MESSAGE_ERROR);
    EXPECT_EQ(seen.Buttons, Labels({"OK"}));
}

TEST_F(WindowDialogsTest, AutoAnswerHookAnswersEveryBox)
{
    setenv("RUPINAKO_TEST_AUTOANSWER", "yes", 1);
    // No timer is set up here, so every box must return by itself, or the test would hang.
    EXPECT_EQ(ShowGtkConfirm("確認", "Q"), TConfirmAnswer::Yes);
    ShowGtkMessageBox("t", "returns by itself");
    setenv("RUPINAKO_TEST_AUTOANSWER", "no", 1);
    EXPECT_EQ(ShowGtkConfirm("確認", "Q"), TConfirmAnswer::No);
    ShowGtkErrorBox("t", "returns by itself");
    unsetenv("RUPINAKO_TEST_AUTOANSWER");
}

}  // namespace

#endif  // RUPINAKO_HAVE_GTK
