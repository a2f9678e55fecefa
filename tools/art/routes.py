#!/usr/bin/env python3
"""Writes the route data of a battle map from its SVG, and a picture of the routes over the map.

Usage: tools/art/routes.py MAP.svg ROUTES.xml [OVERLAY.png]

The map SVG carries its own layout:
- every path of class "route" is the centre line of a road that creeps walk, in walking order; its
  attributes data-route (route index), data-type (unit layer: earth, sky, sea), data-lane (how far the
  left and right lanes lie from the centre, default 24) and data-hero ("yes": a route for heroes only).
  Only absolute M, L, C and S commands are read.
- every element of class "towerplace" (cx, cy; data-active "no" for a place that must be dug out);
- every element of class "decoration" (cx, cy; data-kind, optional data-action and data-z).

ROUTES.xml holds the routes, tower places and decorations in the level file's own elements, in map
coordinates (origin at the bottom left of the map, y up), ready to be copied into ini/maps/mapN.xml.
OVERLAY.png, when given, is the map with every lane drawn on it (main white, left blue, right red),
the places and the decorations marked: a check that the routes follow the painted roads.
"""
import math
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
STEPS = 48  # pieces a curve segment is cut into before the lanes are simplified
TOLERANCE = 1.0  # the simplified lanes stay this close to the curves (map units)


def path_points(d):
    """The polyline of a path of absolute M/L/C/S commands."""
    tokens = re.findall(r"[MLCS]|-?\d*\.?\d+(?:e-?\d+)?", d)
    points, i, cmd, control = [], 0, None, None
    def number():
        nonlocal i
        value = float(tokens[i])
        i += 1
        return value
    while i < len(tokens):
        if tokens[i] in "MLCS":
            cmd = tokens[i]
            i += 1
        if cmd in "ML":
            points.append((number(), number()))
            control = None
            continue
        start = points[-1]
        if cmd == "C":
            c1 = (number(), number())
        else:  # S: the first control mirrors the last one
            c1 = start if control is None else (2 * start[0] - control[0], 2 * start[1] - control[1])
        c2, end = (number(), number()), (number(), number())
        for k in range(1, STEPS + 1):
            t = k / STEPS
            u = 1 - t
            points.append(tuple(u * u * u * s + 3 * u * u * t * a + 3 * u * t * t * b + t * t * t * e
                                for s, a, b, e in zip(start, c1, c2, end)))
        control = c2
    return points


def lane(points, offset):
    """The polyline `offset` to the left of the walking direction (image coordinates, y down)."""
    out = []
    for k, p in enumerate(points):
        a, b = points[max(k - 1, 0)], points[min(k + 1, len(points) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1.0
        out.append((p[0] + dy / length * offset, p[1] - dx / length * offset))
    return out


def simplify(points):
    """Douglas-Peucker: the fewest points that stay within TOLERANCE of the polyline."""
    if len(points) < 3:
        return points
    a, b = points[0], points[-1]
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy) or 1.0
    far, index = 0.0, 0
    for k in range(1, len(points) - 1):
        p = points[k]
        distance = abs((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / length
        if distance > far:
            far, index = distance, k
    if far <= TOLERANCE:
        return [a, b]
    return simplify(points[:index + 1])[:-1] + simplify(points[index:])


def layout(svg_path):
    root = ET.parse(svg_path).getroot()
    height = float(root.get("height"))
    routes, places, decorations = [], [], []
    for element in root.iter():
        kind = element.get("class", "")
        if kind == "route":
            centre = path_points(element.get("d"))
            offset = float(element.get("data-lane", "24"))
            routes.append({
                "index": int(element.get("data-route", "0")),
                "type": element.get("data-type", "earth"),
                "hero": element.get("data-hero", "no") == "yes",
                "main": simplify(centre),
                "left": simplify(lane(centre, offset)),
                "right": simplify(lane(centre, -offset)),
            })
        elif kind == "towerplace":
            places.append((float(element.get("cx")), float(element.get("cy")),
                           element.get("data-active", "yes") != "no"))
        elif kind == "decoration":
            decorations.append((element.get("data-kind"), float(element.get("cx")), float(element.get("cy")),
                                element.get("data-action", ""), element.get("data-z", "")))
    routes.sort(key=lambda r: r["index"])
    return height, routes, places, decorations


def point_xml(p, height):
    return '<point x="%d" y="%d"/>' % (round(p[0]), round(height - p[1]))


def routes_xml(svg_path, height, routes, places, decorations):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by tools/art/routes.py from %s: map coordinates, origin at the bottom left," % svg_path,
           "     y up. Copy the elements into the level file. -->",
           "<map>", "    <routes>"]
    for r in routes:
        hero = ' onlyforhero="yes"' if r["hero"] else ""
        out.append('        <route name="%d" type="%s"%s>' % (r["index"], r["type"], hero))
        for name in ("main", "left", "right"):
            out.append("            <%s>%s</%s>" % (name, "".join(point_xml(p, height) for p in r[name]), name))
        out.append("        </route>")
    out += ["    </routes>", "    <towerplaces>"]
    for x, y, active in places:
        out.append('        <place x="%d" y="%d" active="%s"/>' % (round(x), round(height - y),
                                                                 "yes" if active else "no"))
    out += ["    </towerplaces>", "    <decorations>"]
    for kind, x, y, action, z in decorations:
        extra = (' action="%s"' % action if action else "") + (' z="%s"' % z if z else "")
        out.append('        <%s x="%d" y="%d"%s/>' % (kind, round(x), round(height - y), extra))
    out += ["    </decorations>", "</map>", ""]
    return "\n".join(out)


def overlay(svg_path, out_png, routes, places, decorations):
    marks = ['<g fill="none" stroke-width="3" stroke-linejoin="round" opacity="0.9">']
    colours = {"main": "#ffffff", "left": "#2363a8", "right": "#e2472f"}
    for r in routes:
        dash = ' stroke-dasharray="10 6"' if r["type"] != "earth" else ""
        for name, colour in colours.items():
            line = " ".join("%.1f,%.1f" % p for p in r[name])
            marks.append('<polyline points="%s" stroke="%s"%s/>' % (line, colour, dash))
            marks += ['<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (p[0], p[1], colour) for p in r[name]]
    for x, y, active in places:
        marks.append('<ellipse cx="%.1f" cy="%.1f" rx="50" ry="%.1f" stroke="%s"/>'
                     % (x, y, 50 / 0.75, "#ffe27a" if active else "#a89f92"))
    for kind, x, y, _, _ in decorations:
        colour = "#ff7aff" if kind == "base_point" else "#9ff3ff"
        marks.append('<path d="M%.1f,%.1f l-8,-8 m8,8 l8,-8 m-8,8 l-8,8 m8,-8 l8,8" stroke="%s"/>' % (x, y, colour))
    marks.append("</g>")
    text = open(svg_path).read()
    end = text.rindex("</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=svg_path.rsplit("/", 1)[0]) as tmp:
        tmp.write(text[:end] + "\n".join(marks) + text[end:])
        tmp.flush()
        subprocess.run(["rsvg-convert", tmp.name, "-o", out_png], check=True)


def main(args):
    if len(args) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    height, routes, places, decorations = layout(args[0])
    with open(args[1], "w") as out:
        out.write(routes_xml(args[0], height, routes, places, decorations))
    if len(args) == 3:
        overlay(args[0], args[2], routes, places, decorations)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
