#!/usr/bin/env python3
"""Copies C++ sources with the characters of their ordinary string and character literals
written as GBK octal escapes, for a compiler that has no -fexec-charset=GBK (clang).

u8, u, U, L and raw literals and comments stay as they are. A character GBK lacks becomes "?",
as the normal build's //TRANSLIT does.

    escape_gbk_literals.py SOURCE-ROOT TARGET-ROOT FILE...   (FILE relative to SOURCE-ROOT)
"""
import os
import sys


def escape(char):
    if ord(char) < 0x80:
        return char
    try:
        data = char.encode("gbk")
    except UnicodeEncodeError:
        data = b"?"
    return "".join("\\%03o" % byte for byte in data)


def convert(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(text[i:end])
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(text[i:end])
            i = end
        elif c == "_" or c.isalnum():
            # A whole identifier or number, so that a prefix or digit separator is seen with it.
            j = i
            while j < n and (text[j] == "_" or text[j].isalnum() or (text[j] == "'" and text[i].isdigit())):
                j += 1
            word = text[i:j]
            out.append(word)
            i = j
            if i < n and text[i] in "\"'" and word in ("u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"):
                quote = text[i]
                if word.endswith("R") and quote == '"':
                    delimiter = text[i + 1:text.index("(", i)]
                    end = text.index(")" + delimiter + '"', i) + len(delimiter) + 2
                else:
                    end = literal_end(text, i)
                out.append(text[i:end])
                i = end
        elif c in "\"'":
            end = literal_end(text, i)
            out.append("".join(escape(ch) for ch in text[i:end]))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def literal_end(text, start):
    quote = text[start]
    i = start + 1
    while text[i] != quote:
        i += 2 if text[i] == "\\" else 1
    return i + 1


def main():
    source, target = sys.argv[1], sys.argv[2]
    for name in sys.argv[3:]:
        with open(os.path.join(source, name), encoding="utf-8") as f:
            text = f.read()
        path = os.path.join(target, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        converted = convert(text) if name.endswith((".cpp", ".h")) else text
        # Unchanged files keep their time stamp, so a rebuild compiles only what changed.
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == converted:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(converted)


if __name__ == "__main__":
    main()
