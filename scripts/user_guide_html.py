#!/usr/bin/env python3
"""Makes the user guide's HTML page from docs/user-guide.md.

usage: user_guide_html.py GUIDE.md OUTPUT.html

The page stands alone: its pictures (PNG files beside the Markdown source) are
embedded, so that it can be installed anywhere as one file. Headings get the
anchors that the guide's own links name. Uses Debian's python3-markdown.
"""
import base64
import html
import os
import re
import sys

import markdown

TEMPLATE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
body {{ font-family: sans-serif; line-height: 1.5; max-width: 60em; margin: 0 auto; padding: 1em 2em; }}
img {{ max-width: 100%; height: auto; border: 1px solid #ccc; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #bbb; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }}
code, pre {{ font-family: monospace; background: #f4f4f4; }}
pre {{ padding: 0.6em; overflow-x: auto; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""


def embed_pictures(body, folder):
    def embedded(match):
        source = html.unescape(match.group(2))
        if re.match(r"^[a-z]+:", source):
            return match.group(0)
        path = os.path.join(folder, source)
        with open(path, "rb") as picture:
            data = base64.b64encode(picture.read()).decode("ascii")
        return '{}data:image/png;base64,{}{}'.format(match.group(1), data, match.group(3))

    return re.sub(r'(<img[^>]*\ssrc=")([^"]+)(")', embedded, body)


def main():
    source, output = sys.argv[1:3]
    with open(source, encoding="utf-8") as guide:
        text = guide.read()
    title = re.search(r"^# (.+)$", text, re.MULTILINE).group(1).strip()
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc", "sane_lists"], output_format="html")
    body = embed_pictures(body, os.path.dirname(os.path.abspath(source)))
    page = TEMPLATE.format(title=html.escape(title), body=body)
    temporary = output + ".part"
    with open(temporary, "w", encoding="utf-8", newline="\n") as out:
        out.write(page)
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
