/*
 * Covers the parts that talk to the user without a main loop: the message box in headless mode,
 * the progress window and the bitmap font its labels are measured with. The progress window needs
 * a live TApplication for its video, and its handle exists only between Show and Hide.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/application.h"
#include "platform/vcl/bitmap_font.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/progress_form.h"

namespace {

TEST(MessageBox, HeadlessTextGoesToStandardErrorInUtf8) {
    ASSERT_TRUE(MessageBoxesHeadless());  // set by the test run; a real box would block
    testing::internal::CaptureStderr();
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so the expected
    // E2 82 AC tells the two code pages apart.
    EXPECT_EQ(MessageBox("Datei \xE4 fehlt \x80", "Quillora", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Quillora: Datei \xC3\xA4 fehlt \xE2\x82\xAC\n");
}

TEST(ProgressForm, KeepsItsStateAndPaintsWithoutTheLoop) {
    const TApplication App;  // the video the window is made in
    TForm2 Form;
    EXPECT_EQ(Form.Caption, "Quillora");
    EXPECT_EQ(Form.Label1.Caption, "Preparing game graphics ...");
    EXPECT_TRUE(Form.Label1.Centred);
    // Positions are held within 0 to 100, at both ends.
    Form.ProgressBar1.SetPosition(150);
    EXPECT_EQ(Form.ProgressBar1.Position(), 100);
    Form.ProgressBar1.SetPosition(-5);
    EXPECT_EQ(Form.ProgressBar1.Position(), 0);

    Form.Show();
    EXPECT_TRUE(Form.Visible());
    EXPECT_NE(Form.Handle(), nullptr);
    Form.ProgressBar1.SetPosition(25);
    Form.Label2.Caption = "/opt/quillora/game/GameFF.zxc";
    Form.Repaint();
    // The caption has 29 characters, so the width is 29 advances less 2.
    EXPECT_EQ(Form.Label2.Width,
              static_cast<int>(Form.Label2.Caption.size()) * GlyphAdvance(2) - 2);
    Form.Hide();
    EXPECT_FALSE(Form.Visible());
    EXPECT_EQ(Form.Handle(), nullptr);
    // Hiding drops the window but not the state set on the form.
    EXPECT_EQ(Form.ProgressBar1.Position(), 25);
}

TEST(BitmapFont, LowerCaseShowsAsCapitalsAndUnknownAsABox) {
    EXPECT_EQ(GlyphOf('a'), GlyphOf('A'));
    EXPECT_EQ(GlyphOf(' '), 0);
    EXPECT_EQ(GlyphOf('\x7F'), GlyphOf('\x01'));
    EXPECT_NE(GlyphOf('O'), GlyphOf('0'));
}

}  // namespace
