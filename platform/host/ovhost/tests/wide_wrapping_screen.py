"""pyte's screen as the terminals it plays wrap a character two columns wide: one that does not
fit at a row's end goes to the next row (xterm, VTE and tmux take it there, the last column
left as it was), where pyte's own screen draws it cut in the row's last column."""
import pyte
from pyte import modes
from wcwidth import wcwidth


class Screen(pyte.Screen):
    def draw(self, data):
        for char in data:
            if (self.cursor.x == self.columns - 1 and wcwidth(char) == 2
                    and modes.DECAWM in self.mode):
                self.cursor.x = self.columns  # wrapped by pyte before the character is drawn
            super().draw(char)
