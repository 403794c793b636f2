// Loads one file `vurnzem extract` wrote into DuckDB, as a data person
// would, and prints what DuckDB made of it as one JSON document:
//   {"columns": [{"name": ..., "type": ...}, ...], "rows": N, "values": [[...], ...]}
// with every row's values (numbers as numbers, NULL as null).
//
//   node check.mjs csv|jsonl FILE
//
// @duckdb/node-api is imported from the node_modules beside the script: the
// test copies it into the folder of the build directory npm installed into.
import { DuckDBInstance } from '@duckdb/node-api';

const [format, file] = process.argv.slice(2);
if (!['csv', 'jsonl'].includes(format) || !file) {
  process.stderr.write('usage: node check.mjs csv|jsonl FILE\n');
  process.exit(2);
}

const literal = `'${file.replaceAll("'", "''")}'`;
const reader = format === 'csv' ? `read_csv_auto(${literal})` : `read_json_auto(${literal})`;

const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
const result = await connection.runAndReadAll(`SELECT * FROM ${reader}`);

const plain = (v) => {
  if (v === null || v === undefined) return null;
  if (typeof v === 'bigint') return Number(v);
  if (typeof v === 'number' || typeof v === 'string' || typeof v === 'boolean') return v;
  return String(v);  // a DuckDB value of its own kind (decimal, date ...) as DuckDB writes it
};

const names = result.columnNames();
const types = result.columnTypes().map((t) => t.toString());
const values = result.getRows().map((row) => row.map(plain));
process.stdout.write(JSON.stringify({
  columns: names.map((name, i) => ({ name, type: types[i] })),
  rows: values.length,
  values,
}) + '\n');
connection.closeSync?.();
instance.closeSync?.();
