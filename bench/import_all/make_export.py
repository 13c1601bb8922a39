#!/usr/bin/env python3
"""make_export.py POETS DIR [POEMS_PER_POET]: writes a generated export of POETS
poets (manifest.json and poets/<slug>/...) in the export's layout, each with
ghazals, qasidas, qit'as and ruba'is in the default category folders, verses
drawn from a small vocabulary of our own. 100 poets of 1,000 poems make the
100,000-poem library that the import and the search across poets are timed on.
make_export.py famous DIR: four poets of the sizes of four well-known divans
(495 ghazals; 640 ghazals and 60 qasidas; 3,230 ghazals and 1,990 ruba'is;
180 ruba'is)."""
import json
import os
import random
import sys

WORDS = ("دل شب باران کوه دریا یار گل باغ ماه سحر نسیم آینه چراغ راه خانه جان اشک نگاه "
         "می‌رود می‌آید نشست برخاست آرام تنها روشن خاموش دیرین از در با که تا بر هر این آن "
         "ساقی پیاله جام سرو چمن بلبل صبا غبار ستاره افق").split()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)


def hemistich(r):
    return " ".join(r.choice(WORDS) for _ in range(r.randint(5, 8)))


FAMOUS = [
    ("hafezlike", {"ghazal": 495, "ghaside": 5, "ghete": 30, "robaee2": 42}),
    ("saadilike", {"ghazal": 640, "ghaside": 60, "ghete": 100, "robaee2": 90}),
    ("shamslike", {"ghazal": 3230, "robaee2": 1990}),
    ("khayyamlike", {"robaee2": 180}),
]


def poet(root, n, per_poet, r, slug=None, counts=None):
    slug = slug or "poet%03d" % n
    base = os.path.join(root, "poets", slug)
    name = "شاعر " + str(n)
    write(os.path.join(base, "poet.json"),
          {"Id": n, "Name": name, "Nickname": name, "Description": "شاعری ساختگی برای سنجش."})
    share = {"ghazal": 0.6, "ghaside": 0.05, "ghete": 0.1, "robaee2": 0.25}
    couplets = {"ghazal": (5, 14), "ghaside": (15, 40), "ghete": (2, 10), "robaee2": (2, 2)}
    root_cat = {"Id": n * 10, "Title": name, "FullUrl": "/" + slug, "ChildCats": [], "Poems": []}
    if counts is None:
        counts = {f: max(1, int(per_poet * share[f])) for f in share}
    for i, folder in enumerate(counts):
        url = "/%s/%s" % (slug, folder)
        cat = {"Id": n * 10 + i + 1, "Title": folder, "FullUrl": url, "ChildCats": [], "Poems": []}
        root_cat["ChildCats"].append({"Id": cat["Id"], "Title": folder, "FullUrl": url})
        for k in range(1, counts[folder] + 1):
            poem_url = "%s/sh%d" % (url, k)
            m = r.randint(0, 40)
            verses = []
            for v in range(2 * r.randint(*couplets[folder])):
                verses.append({"VOrder": v + 1, "Position": "Left" if v % 2 else "Right",
                               "Text": hemistich(r)})
            poem = {"Id": n * 100000 + i * 10000 + k, "Title": "شعر " + str(k), "FullUrl": poem_url,
                    "Metre": {"Id": m, "Rhythm": "مفاعیلن فعلن (وزن %d)" % m}, "Verses": verses}
            write(os.path.join(base, folder, "sh%d.json" % k), poem)
            cat["Poems"].append({"Id": poem["Id"], "Title": poem["Title"], "FullUrl": poem_url})
        write(os.path.join(base, folder, "_cat.json"), cat)
    write(os.path.join(base, "_cat.json"), root_cat)
    return {"Id": n, "Nickname": name, "FullUrl": "/" + slug}


def main():
    r = random.Random(1402)
    root = sys.argv[2]
    if sys.argv[1] == "famous":
        listed = [poet(root, n + 1, 0, r, slug, counts) for n, (slug, counts) in enumerate(FAMOUS)]
    else:
        poets = int(sys.argv[1])
        per_poet = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
        listed = [poet(root, n, per_poet, r) for n in range(1, poets + 1)]
    poets = len(listed)
    write(os.path.join(root, "manifest.json"), {"SchemaVersion": 1, "PoetsCount": poets, "Poets": listed})


if __name__ == "__main__":
    main()
