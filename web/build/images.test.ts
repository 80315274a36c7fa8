import { describe, expect, it } from 'vitest';
import { inflateSync } from 'node:zlib';
import { crc32, drawMakerMark, encodeIco, encodePng } from './images';

function readPng(png: Buffer): { width: number; height: number; raw: Buffer } {
  expect([...png.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  let offset = 8;
  let width = 0;
  let height = 0;
  const idat: Buffer[] = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const data = png.subarray(offset + 8, offset + 8 + length);
    expect(png.readUInt32BE(offset + 8 + length), `${type} checksum`).toBe(crc32(png.subarray(offset + 4, offset + 8 + length)));
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      expect([data[8], data[9]]).toEqual([8, 6]);
    }
    if (type === 'IDAT') idat.push(data);
    offset += 12 + length;
  }
  return { width, height, raw: inflateSync(Buffer.concat(idat)) };
}

describe('image encoders', () => {
  it('write an 8-bit RGBA PNG whose rows decode back to the pixels', () => {
    const raster = drawMakerMark(32);
    const { width, height, raw } = readPng(encodePng(raster));
    expect([width, height]).toEqual([32, 32]);
    // Undo the "up" filter and compare.
    const stride = 32 * 4;
    const pixels = new Uint8Array(stride * 32);
    for (let y = 0; y < 32; y++) {
      expect(raw[y * (stride + 1)]).toBe(2);
      for (let x = 0; x < stride; x++) {
        const above = y > 0 ? (pixels[(y - 1) * stride + x] ?? 0) : 0;
        pixels[y * stride + x] = ((raw[y * (stride + 1) + 1 + x] ?? 0) + above) & 0xff;
      }
    }
    expect(pixels).toEqual(raster.pixels);
  });

  it('write an icon directory that points at each PNG', () => {
    const images = [16, 256].map((size) => ({ size, png: encodePng({ width: size, height: size, pixels: new Uint8Array(size * size * 4) }) }));
    const ico = encodeIco(images);
    expect(ico.readUInt16LE(2)).toBe(1);
    expect(ico.readUInt16LE(4)).toBe(2);
    images.forEach(({ size, png }, index) => {
      const entry = 6 + 16 * index;
      expect(ico[entry]).toBe(size === 256 ? 0 : size);
      const length = ico.readUInt32LE(entry + 8);
      const offset = ico.readUInt32LE(entry + 12);
      expect(ico.subarray(offset, offset + length)).toEqual(png);
    });
  });
});
