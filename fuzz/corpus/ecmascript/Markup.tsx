export const List = ({ items }: Props) => {
  const re = /[a-z]+\/x/g;
  return (
    <ul className={`list ${items.length}`}>
      {items.map((i) => <li key={i.id}>{i.name}</li>)}
      <br/>
    </ul>
  );
};
describe('list', () => {
  it('renders', () => { expect(render(List)).toBeTruthy(); assert.ok(x); });
});
