"""The close button ends the program, at once and with status 0, and the
program leaves no files behind."""

from app_case import CLOSE_FROM_RIGHT, COMPACT, AppCase, caption_button, centre, harness


class CloseTest(AppCase):
    def test_close_button_ends_the_program(self):
        self.start()
        self.display.click(*self.at(*centre(caption_button(COMPACT[2], CLOSE_FROM_RIGHT))))
        self.assertEqual(self.app.wait_exit(timeout=5), 0)
        self.assertEqual(self.app.windows(visible=False), [])
        written = [f for f in self.display.files_written()
                   if not f.startswith(("cache/openbox/", "runtime/")) and f != "config/gtk-3.0/settings.ini"]
        self.assertEqual(written, [])


if __name__ == "__main__":
    harness.main()
