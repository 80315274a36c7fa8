// The interface's pictures, drawn at build time: a glowing orb on the
// product's dark tile, in every size the page and manifest name.
// Pure functions over RGBA pixel buffers plus a PNG and ICO encoder.
import { deflateSync } from 'node:zlib';

export interface Raster {
  width: number;
  height: number;
  /** RGBA, 8 bits per channel, rows top to bottom. */
  pixels: Uint8Array;
}

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes: Uint8Array): number {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = (CRC_TABLE[(crc ^ byte) & 0xff] ?? 0) ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array): Buffer {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  Buffer.from(data).copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

/** An 8-bit RGBA PNG. Rows use the "up" filter, which suits flat bands. */
export function encodePng({ width, height, pixels }: Raster): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  const stride = width * 4;
  const filtered = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = y * (stride + 1);
    filtered[row] = 2; // up
    for (let x = 0; x < stride; x++) {
      const here = pixels[y * stride + x] ?? 0;
      const above = y > 0 ? (pixels[(y - 1) * stride + x] ?? 0) : 0;
      filtered[row + 1 + x] = (here - above) & 0xff;
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(filtered, { level: 9 })),
    chunk('IEND', new Uint8Array(0)),
  ]);
}

/** An icon file whose images are PNGs (one per size). */
export function encodeIco(images: Array<{ size: number; png: Buffer }>): Buffer {
  const directory = Buffer.alloc(6 + 16 * images.length);
  directory.writeUInt16LE(0, 0);
  directory.writeUInt16LE(1, 2); // icon
  directory.writeUInt16LE(images.length, 4);
  let offset = directory.length;
  images.forEach(({ size, png }, index) => {
    const entry = 6 + 16 * index;
    directory[entry] = size >= 256 ? 0 : size;
    directory[entry + 1] = size >= 256 ? 0 : size;
    directory.writeUInt16LE(1, entry + 4); // colour planes
    directory.writeUInt16LE(32, entry + 6); // bits per pixel
    directory.writeUInt32LE(png.length, entry + 8);
    directory.writeUInt32LE(offset, entry + 12);
    offset += png.length;
  });
  return Buffer.concat([directory, ...images.map((image) => image.png)]);
}

type Rgb = [number, number, number];

const TILE: Rgb = [0x07, 0x0b, 0x11];
// Bands of the orb from the lit centre outwards (the avatar's colours).
const ORB_BANDS: Rgb[] = [
  [0x2a, 0x9e, 0xff],
  [0x1a, 0x7f, 0xd9],
  [0x0d, 0x5a, 0x99],
  [0x0a, 0x3d, 0x7a],
  [0x00, 0x1f, 0x3f],
  [0x00, 0x0a, 0x1f],
];
const RING: Rgb = [0x22, 0xd3, 0xee];

function coverage(distanceInside: number): number {
  return Math.max(0, Math.min(1, distanceInside + 0.5));
}

function blend(pixels: Uint8Array, at: number, [r, g, b]: Rgb, alpha: number): void {
  if (alpha <= 0) return;
  const under = (pixels[at + 3] ?? 0) / 255;
  const outA = alpha + under * (1 - alpha);
  const mix = (channel: number, value: number) =>
    Math.round((value * alpha + (pixels[at + channel] ?? 0) * under * (1 - alpha)) / (outA || 1));
  pixels[at] = mix(0, r);
  pixels[at + 1] = mix(1, g);
  pixels[at + 2] = mix(2, b);
  pixels[at + 3] = Math.round(outA * 255);
}

export interface OrbOptions {
  /** Draw the dark rounded tile behind the orb (icons); artwork leaves it clear. */
  tile: boolean;
  /** Orb radius as a share of half the size. */
  orbScale: number;
}

/** The product picture at `size` pixels square. */
export function drawOrb(size: number, { tile, orbScale }: OrbOptions): Raster {
  const pixels = new Uint8Array(size * size * 4);
  const centre = size / 2;
  const corner = size * 0.22;
  const orbRadius = centre * orbScale;
  const ringRadius = orbRadius * 1.08;
  const ringWidth = Math.max(1, size * 0.018);
  const lit = { x: centre - orbRadius * 0.3, y: centre - orbRadius * 0.3 };
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const at = (y * size + x) * 4;
      const px = x + 0.5;
      const py = y + 0.5;
      if (tile) {
        const dx = Math.max(corner - px, 0, px - (size - corner));
        const dy = Math.max(corner - py, 0, py - (size - corner));
        blend(pixels, at, TILE, coverage(corner - Math.hypot(dx, dy)));
      }
      const fromCentre = Math.hypot(px - centre, py - centre);
      const ringDistance = Math.abs(fromCentre - ringRadius);
      // The ring lights only its upper right half, like the avatar's.
      if (px - centre > py - centre - orbRadius * 0.2) {
        blend(pixels, at, RING, coverage(ringWidth / 2 - ringDistance) * 0.8);
      }
      const inside = orbRadius - fromCentre;
      if (inside > -1) {
        const fromLight = Math.hypot(px - lit.x, py - lit.y) / (orbRadius * 1.3);
        const band = Math.min(ORB_BANDS.length - 1, Math.floor(fromLight * ORB_BANDS.length));
        blend(pixels, at, ORB_BANDS[band] ?? TILE, coverage(inside));
      }
    }
  }
  return { width: size, height: size, pixels };
}

/** The maker's small mark: a cyan diamond on the dark tile. */
export function drawMakerMark(size: number): Raster {
  const pixels = new Uint8Array(size * size * 4);
  const centre = size / 2;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const at = (y * size + x) * 4;
      blend(pixels, at, TILE, 1);
      const diamond = Math.abs(x + 0.5 - centre) + Math.abs(y + 0.5 - centre);
      blend(pixels, at, RING, coverage(size * 0.36 - diamond));
      blend(pixels, at, TILE, coverage(size * 0.16 - diamond));
    }
  }
  return { width: size, height: size, pixels };
}

/** Every picture the page, the manifest and the precache list name. */
export function interfaceImages(): Map<string, Buffer> {
  const icon = (size: number) => encodePng(drawOrb(size, { tile: true, orbScale: 0.62 }));
  const ico = (sizes: number[]) => encodeIco(sizes.map((size) => ({ size, png: icon(size) })));
  return new Map([
    ['orvik.ico', ico([16, 32, 48, 64, 128, 256])],
    ['favicon.ico', ico([16, 24, 32, 48, 64, 128, 256])],
    ['orvik-192x192.png', icon(192)],
    ['orvik-512x512.png', icon(512)],
    ['pwa-192x192.png', icon(192)],
    ['pwa-512x512.png', icon(512)],
    ['orvik.png', encodePng(drawOrb(1080, { tile: false, orbScale: 0.9 }))],
    ['quor.png', encodePng(drawOrb(1024, { tile: false, orbScale: 0.8 }))],
    ['kavelund-32x32.png', encodePng(drawMakerMark(32))],
  ]);
}
