#!/usr/bin/env node
// The web pictures' reference: sharp, each photo decoded once (shrunk on load to the largest width,
// turned upright), every width made from that copy, WebP q78 and JPEG q82 optimised, no metadata,
// photos in parallel. Usage: sharp_decode_once.js OUT_FOLDER MAXWIDTH:PHOTO...
//                        or sharp_decode_once.js --list FILE   (lines OUT_FOLDER<TAB>MAXWIDTH<TAB>PHOTO)
'use strict';
const path = require('path');
const sharp = require('sharp');

const WIDTHS = [480, 960, 1600, 2400];

async function one(out, maxWidth, file) {
  const { data, info } = await sharp(file)
    .rotate()
    .resize({ width: maxWidth, withoutEnlargement: true })
    .toColourspace('srgb')
    .raw()
    .toBuffer({ resolveWithObject: true });
  const raw = { raw: { width: info.width, height: info.height, channels: info.channels } };
  const widths = WIDTHS.filter((w) => w <= info.width);
  if (!widths.includes(info.width) && info.width < maxWidth) widths.push(info.width);
  const stem = path.basename(file, path.extname(file));
  const jobs = [];
  for (const w of widths) {
    const resized = () => (w === info.width ? sharp(data, raw) : sharp(data, raw).resize({ width: w }));
    jobs.push(resized().webp({ quality: 78 }).toFile(path.join(out, `${stem}-${w}.webp`)));
    jobs.push(resized().jpeg({ quality: 82, optimiseCoding: true }).toFile(path.join(out, `${stem}-${w}.jpg`)));
  }
  await Promise.all(jobs);
}

async function main() {
  const args = process.argv.slice(2);
  let work;
  if (args[0] === '--list') {
    work = require('fs').readFileSync(args[1], 'utf8').split('\n').filter(Boolean).map((line) => {
      const [out, maxWidth, file] = line.split('\t');
      return [out, Number(maxWidth), file];
    });
  } else {
    work = args.slice(1).map((item) => {
      const colon = item.indexOf(':');
      return [args[0], Number(item.slice(0, colon)), item.slice(colon + 1)];
    });
  }
  // A few photos at a time keep many listings' photos from all being in memory at once.
  let next = 0;
  const lane = async () => {
    while (next < work.length) {
      const [out, maxWidth, file] = work[next++];
      await one(out, maxWidth, file);
    }
  };
  await Promise.all(Array.from({ length: Math.min(9, work.length) }, lane));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
