#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: fuzz/corpus/<target>/.

    python3 fuzz/make_seeds.py

Besides ordinary files of each format, the seeds hold the shapes a fuzzer
does not reach by mutation, its inputs staying small: chains nested past the
readers' limits, values whose shared parts repeat without end, lists wide
enough to matter. Each is written compactly (a few KB at most). The AMF3
seeds of amf3_reader that came before this script are kept as they are.
"""
import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def put(target, name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def source(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


# ---- AMF3, as the format defines it (strings and traits by reference).

class Amf:
    def __init__(self):
        self.out = bytearray()
        self.strings = {}
        self.traits = {}
        self.objects = 0  # object-table slots taken

    def u29(self, v):
        if v < 0x80:
            self.out += bytes([v])
        elif v < 0x4000:
            self.out += bytes([v >> 7 | 0x80, v & 0x7F])
        elif v < 0x200000:
            self.out += bytes([v >> 14 | 0x80, (v >> 7 & 0x7F) | 0x80, v & 0x7F])
        else:
            self.out += bytes([(v >> 22 & 0x7F) | 0x80, (v >> 15 & 0x7F) | 0x80, (v >> 8 & 0x7F) | 0x80, v & 0xFF])

    def body(self, s):
        b = s.encode("utf-8")
        if not b:
            self.out += b"\x01"
        elif s in self.strings:
            self.u29(self.strings[s] << 1)
        else:
            self.strings[s] = len(self.strings)
            self.u29(len(b) << 1 | 1)
            self.out += b

    def null(self):
        self.out += b"\x01"

    def boolean(self, b):
        self.out += b"\x03" if b else b"\x02"

    def int(self, i):
        self.out += b"\x04"
        self.u29(i & 0x1FFFFFFF)

    def double(self, d):
        self.out += b"\x05" + struct.pack(">d", d)

    def string(self, s):
        self.out += b"\x06"
        self.body(s)

    def ref(self, marker, index):
        self.out += bytes([marker])
        self.u29(index << 1)

    def claim(self, marker, count=None):
        """Writes a marker of a reference kind (and an inline count); returns
        the object-table slot the value takes."""
        self.objects += 1
        self.out += bytes([marker])
        if count is not None:
            self.u29(count << 1 | 1)
        return self.objects - 1

    def obj(self, alias, members, dynamic=()):
        """members: [(name, writer)]; returns the object's table index."""
        index = self.claim(0x0A)
        key = (alias, tuple(n for n, _ in members), bool(dynamic))
        if key in self.traits:
            self.u29(self.traits[key] << 2 | 1)
        else:
            self.traits[key] = len(self.traits)
            self.u29(len(members) << 4 | (8 if dynamic else 0) | 3)
            self.body(alias)
            for n, _ in members:
                self.body(n)
        for _, w in members:
            w()
        if dynamic:
            for n, w in dynamic:
                self.body(n)
                w()
            self.body("")
        return index

    def array(self, items):
        index = self.claim(0x09, len(items))
        self.body("")
        for w in items:
            w()
        return index

    def objects_vector(self, type_name, items):
        index = self.claim(0x10, len(items))
        self.out += b"\x00"
        self.body(type_name)
        for w in items:
            w()
        return index

    def dictionary(self, entries):
        index = self.claim(0x11, len(entries))
        self.out += b"\x00"
        for k, w in entries:
            self.string(k)
            w()
        return index


# ---- Vrim clips.

CLIP = "com.ashgrove.vrim.data.VrimClip"
TIMELINE = "com.ashgrove.vrim.data.VrimTimeline"
FRAME = "com.ashgrove.vrim.data.VrimFrame"
LAYER = "com.ashgrove.vrim.data.VrimLayer"
BUTTON = "com.ashgrove.vrim.data.VrimButton"
MATRIX = "vector.geom.Matrix"
KINDS = {"image": 1, "timeline": 2, "button": 3}


def vrim(description):
    """A clip in the form of the vrim tool's JSON description."""
    a = Amf()

    def matrix(m):
        return lambda: a.obj(MATRIX, [(k, (lambda v: lambda: a.double(v))(v)) for k, v in zip("abcd", m[:4])] +
                             [("tx", lambda: a.double(m[4])), ("ty", lambda: a.double(m[5]))])

    def layer(l):
        if l is None:
            return a.null
        kind = next(k for k in KINDS if k in l)
        members = [("libraryID", lambda: a.int(l[kind])), ("type", lambda: a.int(KINDS[kind])),
                   ("instanceName", lambda: a.string(l.get("name", "")))]
        if "matrix" in l:
            members.append(("matrix", matrix(l["matrix"])))
        if "pivot" in l:
            members += [("pivotX", lambda: a.double(l["pivot"][0])), ("pivotY", lambda: a.double(l["pivot"][1]))]
        if "referencable" in l:
            members.append(("referencable", lambda: a.boolean(l["referencable"])))
        return lambda: a.obj(LAYER, members)

    def frame(f):
        if f is None:
            return a.null
        layers = f.get("layers", [])
        return lambda: a.obj(FRAME, [("layers", lambda: a.objects_vector(LAYER, [layer(l) for l in layers])),
                                     ("layersNum", lambda: a.int(len(layers)))])

    def timeline(t):
        frames = [None] + t.get("frames", [])
        members = [("frames", lambda: a.objects_vector(FRAME, [frame(f) for f in frames])),
                   ("framesNum", lambda: a.int(len(frames) - 1)),
                   ("maxImages", lambda: a.int(t.get("maxImages", 8)))]
        if "labels" in t:
            members.append(("frameLabels", lambda: a.dictionary(
                [(k, (lambda v: lambda: a.int(v))(v)) for k, v in t["labels"].items()])))
        return lambda: a.obj(TIMELINE, members)

    def button(b):
        return lambda: a.obj(BUTTON, [(k + "FrameLayer", layer(b[k])) for k in ("up", "over", "down")])

    members = [("timelineLibrary", lambda: a.objects_vector(TIMELINE, [timeline(t) for t in description["timelines"]])),
               ("buttonLibrary", lambda: a.objects_vector(BUTTON, [button(b) for b in description.get("buttons", [])])),
               ("mainTimelineLibraryID", lambda: a.int(description.get("main", 0)))]
    if "originalTransform" in description:
        members.append(("originalTransform", matrix(description["originalTransform"])))
    a.obj(CLIP, members)
    return bytes(a.out)


def timeline_chain(n, times):
    """n timelines, each drawing image 0 and placing the next `times` times."""
    timelines = []
    for k in range(n):
        layers = [{"image": k % 16, "name": "i"}]
        if k + 1 < n:
            layers += [{"timeline": k + 1, "name": "n"}] * times
        timelines.append({"frames": [{"layers": layers}], "maxImages": 1})
    return {"timelines": timelines}


def vrim_seeds():
    put("vrim_reader", "door.amf", vrim(json.loads(source("tests/library/vrim/data/door.json"))))
    put("vrim_reader", "chain-150.amf", vrim(timeline_chain(150, 1)))
    put("vrim_reader", "doubling-40.amf", vrim(timeline_chain(40, 2)))
    put("vrim_reader", "loop.amf", vrim({"timelines": [
        {"frames": [{"layers": [{"timeline": 0, "name": "self"}, {"button": 0, "name": "b"}]}, None]}],
        "buttons": [{"up": {"image": 1}, "over": {"image": 2}, "down": None}]}))


# ---- AMF3 values and store files.

def nested_arrays(depth):
    return b"\x09\x03\x01" * depth + b"\x01"


def referenced_chains(chains, levels, first=0):
    """An array of chains of arrays, each chain around a reference to the one
    before; the array takes object-table slot `first`."""
    a = Amf()
    a.out += b"\x09"
    a.u29(chains << 1 | 1)
    a.out += b"\x01"
    for c in range(chains):
        a.out += b"\x09\x03\x01" * levels
        if c:
            a.ref(0x09, first + 1 + (c - 1) * levels)
        else:
            a.null()
    return bytes(a.out)


def doubling_arrays(levels, first=0):
    """Arrays that each hold the next one twice, 2^(levels + 1) - 1 parts; the
    outermost takes object-table slot `first`."""
    head = b"\x09\x05\x01" * (levels - 1)
    tail = b"".join(bytes([0x09, (first + k) << 1]) for k in range(levels - 1, 0, -1))
    return head + b"\x09\x05\x01\x01\x01" + tail


def amf3_seeds():
    put("amf3_reader", "nested-200.amf", nested_arrays(200))
    put("amf3_reader", "referenced-chains.amf", referenced_chains(4, 30))
    put("amf3_reader", "doubling-55.amf", doubling_arrays(55))
    # A record whose by-value member is named again from inside it.
    put("amf3_reader", "member-at-offset-0.amf", bytes.fromhex(
        "0a2311742e4f75746572300b696e6e65720b6f746865720a130f742e496e6e6572037604050a02"))
    # A reference under a number vector's marker to an array 65 levels deep:
    # read as an array one level shallower than it is, it was written back
    # under the array marker and then refused.
    put("amf3_reader", "reference-under-another-marker.amf",
        bytes.fromhex("0a0b010361" + "090301" * 39 + "0901010362" + "090301" * 24 + "0f0201"))


def store_file(payload):
    return b"ZMST" + struct.pack(">HHII", 1, 0, len(payload), zlib.crc32(payload) & 0xFFFFFFFF) + payload


def save_payload():
    a = Amf()
    slot = lambda: a.obj("com.mirrowood.quorvell.data.save.SaveData",
                         [("percentage", lambda: a.int(40)), ("storyChapter", lambda: a.int(2)),
                          ("musicVol", lambda: a.double(0.5)), ("hintsOn", lambda: a.boolean(True))])
    a.obj("", [], dynamic=[("saveSlots", lambda: a.array([a.null, slot, slot])),
                           ("options", lambda: a.obj("", [], dynamic=[("sound", lambda: a.boolean(False))]))])
    return bytes(a.out)


def store_seeds():
    # The target packs the payload after an even first byte; an odd one is the whole file.
    put("store_file", "save-payload.bin", b"\x00" + save_payload())
    put("store_file", "save-file.bin", b"\x01" + store_file(save_payload()))
    put("store_file", "nested-200.bin", b"\x00\x0A\x0B\x01\x09deep" + nested_arrays(200) + b"\x01")
    put("store_file", "referenced-chains.bin", b"\x00\x0A\x0B\x01\x09deep" + referenced_chains(6, 40, 1) + b"\x01")
    put("store_file", "doubling-55.bin", b"\x00\x0A\x0B\x01\x09wide" + doubling_arrays(55, 1) + b"\x01")
    put("store_file", "not-an-object.bin", b"\x00\x04\x05")
    put("store_file", "bad-checksum.bin", b"\x01" + store_file(b"\x0A\x0B\x01\x01")[:-1] + b"\x02")


# ---- Movies.

def movie(symbols, main):
    return json.dumps({"format": "zm-movie", "version": 1, "main": main, "symbols": symbols},
                      separators=(",", ":"))


def clip_chain(n, times, innermost_first):
    name = lambda k: "c%d" % (n - 1 - k if innermost_first else k)
    symbols = {}
    for k in range(n):
        placements = [{"symbol": name(k + 1)}] * times if k + 1 < n else []
        symbols[name(k)] = {"type": "clip", "placements": placements}
    return movie(symbols, name(0))


def movie_seeds():
    portrait = source("tests/runtime/display/data/portrait.png")
    # The bytes after the first NUL are every file the movie names.
    put("movie_reader", "conversation.json", source("tests/runtime/display/data/conversation.json") + b"\0" + portrait)
    put("movie_reader", "builtin.json", source("runtime/display/builtin_movie.json"))
    put("movie_reader", "chain-70.json", clip_chain(70, 1, False))
    put("movie_reader", "chain-64-innermost-first.json", clip_chain(64, 1, True))
    put("movie_reader", "doubling-18.json", clip_chain(18, 2, False))
    deep = '{"format":"zm-movie","version":1,"main":"m","symbols":{"m":{"type":"clip","x":'
    put("movie_reader", "deep-json.json", deep + "[" * 2000 + "]" * 2000 + "}}}")
    every = {
        "s": {"type": "shape", "shapes": [
            {"kind": "rect", "x": 1, "y": 2, "width": 3, "height": 4, "corner": 1, "fill": "#ff0000"},
            {"kind": "ellipse", "width": 5, "height": 6, "line": 2, "lineColor": "#00ff00", "lineAlpha": 0.5},
            {"kind": "circle", "radius": 3, "fill": "#0000ff", "fillAlpha": 0.25},
            {"kind": "path", "d": [["M", 0, 0], ["L", 1, 1], ["Q", 2, 2, 3, 3], ["C", 1, 2, 3, 4, 5, 6], ["Z"]]}]},
        "t": {"type": "text", "html": "<p align='center'><font size='20' color='#555555'>a &amp; b</font><br/><b>c</b></p>",
              "width": 200, "height": 40, "wordWrap": True, "align": "justify", "bold": True},
        "p": {"type": "bitmap", "file": "p.png", "smoothing": False},
        "snd": {"type": "sound", "file": "line.bin", "encoding": "pcm"},
        "b": {"type": "button", "up": [{"symbol": "s"}], "over": [{"symbol": "p", "alpha": 0.5}],
              "down": [{"symbol": "t", "x": 4}], "hit": [{"symbol": "s", "scaleX": 2}]},
        "m": {"type": "clip", "frames": 12, "labels": [{"name": "start", "frame": 1}, {"name": "end", "frame": 12}],
              "stops": [6, 12],
              "placements": [
                  {"symbol": "s", "name": "shape", "depth": 2, "from": 1, "to": 10, "keys": [
                      {"frame": 1, "x": 0, "tween": True}, {"frame": 5, "x": 100, "rotation": 90, "alpha": 0.5},
                      {"frame": 9, "color": {"redMultiplier": 0.5, "alphaOffset": -20}}]},
                  {"symbol": "b", "name": "button", "depth": 1, "matrix": [1, 0, 0, 1, 10, 10]},
                  {"symbol": "t", "from": 6, "visible": False}],
              "sounds": [{"sound": "snd", "frame": 2, "sync": "event", "loops": 2},
                         {"sound": "snd", "frame": 7, "frames": 3}]}}
    put("movie_reader", "every-kind.json", movie(every, "m").encode() + b"\0" + portrait)


# ---- Atlases.

def atlas_seeds():
    put("atlas_parser", "atlas.xml",
        '<atlas>\n  <texture name="b0" x="0" y="0" width="120" height="80"/>\n'
        '  <texture name="b1" x="120" y="0" width="30" height="40" offsetX="5" offsetY="2" fullWidth="40" fullHeight="44"/>\n'
        '  <!-- a comment -->\n</atlas>\n')
    wide = "".join('<texture name="t%d" x="%d" y="%d" width="4" height="4"/>' % (i, i % 60 * 4, i // 60 * 4)
                   for i in range(120))
    put("atlas_parser", "wide.xml", "<atlas>" + wide + "</atlas>")
    put("atlas_parser", "deep.xml", "<atlas>" + "<t>" * 500 + "</t>" * 500 + "</atlas>")
    put("atlas_parser", "faults.xml",
        '<atlas><texture name="a" x="0" y="0" width="300" height="1"/><texture name="a" x="0" y="0" width="1" height="1"/></atlas>')


# ---- PNG.

def png(width, height, color_type, bit_depth, rows, interlace=0, extra=b""):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def adam7(width, height, pixel):
    """The seven passes of an interlaced picture of one colour, each row filtered with 0."""
    passes = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
    out = b""
    for x0, y0, dx, dy in passes:
        columns = len(range(x0, width, dx))
        if columns:
            out += (b"\x00" + pixel * columns) * len(range(y0, height, dy))
    return out


def png_seeds():
    put("png_texture", "portrait.png", source("tests/runtime/display/data/portrait.png"))
    put("png_texture", "rgba-1x1.png", png(1, 1, 6, 8, b"\x00\x10\x20\x30\x40"))
    put("png_texture", "gray-alpha-16bit.png", png(2, 2, 4, 16, b"\x00" + b"\x12\x34\xff\xff" * 2 + b"\x01" + b"\x00\x01\x80\x00" * 2))
    palette = b""
    for kind, data in ((b"PLTE", b"\xff\x00\x00\x00\xff\x00"), (b"tRNS", b"\x80")):
        palette += struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    put("png_texture", "palette.png", png(4, 1, 3, 2, b"\x00\x1b", extra=palette))
    put("png_texture", "interlaced.png", png(3, 3, 2, 8, adam7(3, 3, b"\x80\x40\x20"), interlace=1))
    # A large picture from a few bytes: the pixels are sized before they are read.
    put("png_texture", "wide-header.png", png(2048, 2048, 6, 8, b"\x00" * 9))


# ---- Input scripts.

def script_seeds():
    put("input_script", "every-action.txt",
        "# a smoke run\n1 tap 0 0\n5 drag -100 20 300.5 -40 15\n5 drag 0 0 1 1\n9 type hello world\n"
        "12 key Escape\n12 key Return   # and a comment\n\n40 key F1\n")
    put("input_script", "wide.txt", "".join("%d tap %d %d\n" % (1000 - i, i, -i) for i in range(300)))
    put("input_script", "faults.txt", "0 tap 1 1\n1\n2 fly 1 2\n3 drag 1 2 3\n4 key NoSuchKey\n")


if __name__ == "__main__":
    amf3_seeds()
    store_seeds()
    vrim_seeds()
    movie_seeds()
    atlas_seeds()
    png_seeds()
    script_seeds()
