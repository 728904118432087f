"""make_named_drawings.py <folder> <kind> <length> ...: writes host.dxf, an empty drawing, and
for each kind and length given, <n>.dxf (n counting from 0): a drawing whose model space holds
an entity naming a record or an entry of that kind named by "N" that many times. The kinds:
layer, linetype, block, text style, dimension style, multiline style, multileader style and
image definition (whose key in the image dictionary is the name)."""
import os
import sys

import ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader


def layer(doc, msp, name):
    msp.add_line((0, 0), (1, 0), dxfattribs={"layer": name})


def linetype(doc, msp, name):
    doc.linetypes.add(name, [0.6, 0.5, -0.1])
    msp.add_line((0, 0), (1, 0), dxfattribs={"linetype": name})


def block(doc, msp, name):
    doc.blocks.new(name).add_circle((0, 0), 1)
    msp.add_blockref(name, (0, 0))


def text_style(doc, msp, name):
    doc.styles.new(name, dxfattribs={"font": "romans.shx"})
    msp.add_text("text", dxfattribs={"style": name})


def dimension_style(doc, msp, name):
    doc.dimstyles.new(name)
    msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0), dimstyle=name).render()


def multiline_style(doc, msp, name):
    doc.mline_styles.new(name).elements.append(0.5, 3)
    msp.add_mline([(0, 0), (10, 0)], dxfattribs={"style_name": name})


def multileader_style(doc, msp, name):
    doc.mleader_styles.new(name)
    leader = msp.add_multileader_mtext(name)
    leader.set_content("leader")
    leader.add_leader_line(mleader.ConnectionSide.left, [(0, 0)])
    leader.build(insert=Vec2(5, 2))


def image_definition(doc, msp, name):
    definition = doc.add_image_def(filename=name, size_in_pixel=(8, 8))
    msp.add_image(definition, insert=(0, 0), size_in_units=(1, 1))


KINDS = {"layer": layer, "linetype": linetype, "block": block, "text style": text_style,
         "dimension style": dimension_style, "multiline style": multiline_style,
         "multileader style": multileader_style, "image definition": image_definition}


def main(folder, pairs):
    ezdxf.new("R2018").saveas(os.path.join(folder, "host.dxf"))
    for number, (kind, length) in enumerate(zip(pairs[::2], pairs[1::2])):
        doc = ezdxf.new("R2018")
        KINDS[kind](doc, doc.modelspace(), "N" * int(length))
        doc.saveas(os.path.join(folder, f"{number}.dxf"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
