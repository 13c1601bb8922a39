#!/usr/bin/env python3
"""Serves the page's site (what `web/build.sh --dist DIR` writes) on this
computer, each file as its precompressed copy when the browser takes it.

    python3 web/serve.py [DIR] [--port N] [--bind ADDRESS] [--quiet]

DIR defaults to the current folder, the port to 8000 (0: any free one), the
address to 127.0.0.1, so only this computer reaches the server. A file NAME
goes out as NAME.br when the browser's Accept-Encoding takes brotli and that
copy is there, else as NAME.gz for gzip, else as it is. Only GET and HEAD of
files inside DIR are served: a path that leaves it (by "..", or by a link
that points outside) is refused.
"""
import argparse
import http.server
import os
import re
import sys
import urllib.parse

CONTENT_TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ttf': 'font/ttf',
    '.woff2': 'font/woff2',
    '.txt': 'text/plain; charset=utf-8',
    '.gz': 'application/gzip',
    '.br': 'application/octet-stream',
}
# The copies a file may have, the better first.
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]
# Names that carry a hash of their content never change.
HASHED = re.compile(r'\.[0-9a-f]{10}\.[a-z0-9]+$')


def accepted_encodings(header):
    """The content codings an Accept-Encoding header takes (q above 0)."""
    taken = set()
    refused = set()
    for part in (header or '').split(','):
        fields = [f.strip() for f in part.split(';')]
        coding = fields[0].lower()
        if not coding:
            continue
        q = 1.0
        for field in fields[1:]:
            name, _, value = field.partition('=')
            if name.strip().lower() == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        (taken if q > 0 else refused).add(coding)
    if '*' in taken:
        taken |= {c for c, _ in ENCODINGS} - refused
    return taken


def resolve(root, url_path):
    """The file inside `root` that a request's path names, or None when the
    path leaves the folder; a folder's name means its index.html."""
    path = urllib.parse.unquote(url_path.split('?', 1)[0].split('#', 1)[0])
    parts = [p for p in path.split('/') if p not in ('', '.')]
    if any(p == '..' or '\\' in p or '\0' in p for p in parts):
        return None
    candidate = os.path.join(root, *parts)
    if os.path.isdir(candidate):
        candidate = os.path.join(candidate, 'index.html')
    real = os.path.realpath(candidate)
    if real != root and not real.startswith(root + os.sep):
        return None
    return real


class SiteHandler(http.server.BaseHTTPRequestHandler):
    root = '.'
    quiet = False
    server_version = 'divan-site'
    sys_version = ''

    def do_GET(self):
        self.send_file(with_body=True)

    def do_HEAD(self):
        self.send_file(with_body=False)

    def send_file(self, with_body):
        file = resolve(self.root, self.path)
        if file is None:
            self.send_error(403, 'Outside the site')
            return
        if not os.path.isfile(file):
            self.send_error(404, 'Not found')
            return
        taken = accepted_encodings(self.headers.get('Accept-Encoding'))
        encoding, sent = None, file
        for coding, suffix in ENCODINGS:
            if coding in taken and os.path.isfile(file + suffix):
                encoding, sent = coding, file + suffix
                break
        try:
            with open(sent, 'rb') as f:
                body = f.read()
        except OSError:
            self.send_error(404, 'Not found')
            return
        extension = os.path.splitext(file)[1].lower()
        self.send_response(200)
        self.send_header('Content-Type', CONTENT_TYPES.get(extension, 'application/octet-stream'))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'public, max-age=31536000, immutable'
                         if HASHED.search(file) else 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description='Serves the page\'s site with its '
                                     'precompressed copies.')
    parser.add_argument('folder', nargs='?', default='.', help='the site (default: here)')
    parser.add_argument('--port', type=int, default=8000, help='default 8000; 0: any free port')
    parser.add_argument('--bind', default='127.0.0.1', help='the address (default 127.0.0.1)')
    parser.add_argument('--quiet', action='store_true', help='no line per request')
    options = parser.parse_args()
    root = os.path.realpath(options.folder)
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.exit(f'serve.py: {options.folder}: no index.html (the folder web/build.sh '
                 '--dist DIR writes)')
    SiteHandler.root = root
    SiteHandler.quiet = options.quiet
    try:
        server = http.server.ThreadingHTTPServer((options.bind, options.port), SiteHandler)
    except OSError as error:
        sys.exit(f'serve.py: {options.bind} port {options.port}: {error.strerror}')
    host, port = server.server_address[:2]
    shown = f'[{host}]' if ':' in host else host
    print(f'Serving {options.folder} at http://{shown}:{port}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == '__main__':
    main()
